// The strings list (TForm11): the literals of the shown listing, with copy, sort and jump.
#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "settings/language_texts.h"
#include "settings/settings_file.h"
#include "viewer/string_literals.h"

class QAction;
class QLabel;
class QStatusBar;
class QTreeView;

namespace tavrix::ui {

class ViewerWindow;

// The rows as a model: the view asks for what it shows, so a long list fills at once.
class StringRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  StringRowsModel(const LanguageTexts& texts, QObject* parent);
  void SetRows(std::vector<StringRow> rows);
  const std::vector<StringRow>& Rows() const { return rows_; }
  void SortBy(StringColumn column, bool ascending);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const LanguageTexts& texts_;
  std::vector<StringRow> rows_;
};

class StringsListWindow : public QDialog {
  Q_OBJECT
 public:
  StringsListWindow(ViewerWindow& viewer, const SettingsFile& settings, const LanguageTexts& texts);

  // Fills the list when it is empty, then shows the window modally.
  void Open();
  // Builds the list again from the viewer's text.
  void Fill();
  void CopySelected();
  void CopyAll();
  // Sorts by a column: ascending at first, reversed on each further click on it.
  void HeaderClicked(int column);
  void JumpToRow(int row);

  StringRowsModel* Model() const { return model_; }
  QTreeView* List() const { return list_; }
  QString FoundText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateActions();
  void FitStringColumn();
  int SelectedRow() const;

  ViewerWindow& viewer_;
  const SettingsFile& settings_;
  const LanguageTexts& texts_;
  StringRowsModel* model_ = nullptr;
  QTreeView* list_ = nullptr;
  QStatusBar* status_ = nullptr;
  QLabel* found_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* copyAll_ = nullptr;
  QAction* refresh_ = nullptr;
  bool sized_ = false;
  int sortColumn_ = -1;
  bool ascending_ = true;
};

}  // namespace tavrix::ui
