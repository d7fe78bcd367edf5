// The viewer's search dialog (TForm7): find next with history, options and counting.
#pragma once
#include <QDialog>
#include <vector>

#include "settings/language_texts.h"
#include "settings/settings_file.h"
#include "viewer/text_search.h"
#include "viewer/viewer_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrix::ui {

class ViewerWindow;

class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  SearchDialog(ViewerWindow& viewer, const SettingsFile& settings, const LanguageTexts& texts,
               bool privateMode);

  QString SearchText() const;
  // The viewer's selection becomes the search text; staleCount turns a shown count blue.
  void TakeSearchText(const QString& text, bool staleCount);
  // Selects the next occurrence from the caret; beeps and, with wrap around, moves the
  // caret to the other end when there is none. True when found.
  bool FindNext(const QString& text);
  // Every occurrence in the whole text with the chosen options.
  std::int64_t CountMatches(const QString& text);
  void MarkCountStale();
  bool Running() const { return running_; }
  const std::vector<std::string>& History() const { return settings_now_.history; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FindButton();
  void CountClicked();
  void OptionClicked();
  void SearchTextChanged(const QString& text);
  void SetCountColour(const QColor& colour);
  QColor ReadableCount(const QColor& colour) const;
  void SaveSettings();
  SearchOptions Options() const;

  ViewerWindow& viewer_;
  const SettingsFile& settings_;
  const LanguageTexts& texts_;
  bool privateMode_;
  ViewerSearchSettings settings_now_;
  bool running_ = false;
  bool placed_ = false;
  QString counted_;

  QLabel* label1_ = nullptr;
  QComboBox* box_ = nullptr;
  QPushButton* button_ = nullptr;
  QGroupBox* direction_ = nullptr;
  QGroupBox* options_ = nullptr;
  QRadioButton* backward_ = nullptr;
  QRadioButton* forward_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QCheckBox* wrapAround_ = nullptr;
  QCheckBox* keepFocus_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace tavrix::ui
