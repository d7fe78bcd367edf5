// The list-search bar below the file list (Panel1): the search box, Find next, Case
// sensitive, Wrap around, the range menu and the close button. It only shows and reports;
// the search itself is the window's ListSearch.
#pragma once
#include <QWidget>

#include "contents/list_search.h"
#include "settings/language_texts.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace tavrix::ui {

class ListSearchBar : public QWidget {
  Q_OBJECT
 public:
  explicit ListSearchBar(QWidget* parent = nullptr);

  QLineEdit* Box() const { return box_; }
  QPushButton* FindNextButton() const { return findNext_; }
  QCheckBox* CaseBox() const { return case_; }
  QCheckBox* WrapBox() const { return wrap_; }
  QToolButton* RangeButton() const { return rangeButton_; }
  QToolButton* CloseButton() const { return close_; }
  QMenu* RangeMenu() const { return rangeMenu_; }
  // The box's own menu (PopupMenu6), its items enabled for the box's state right now.
  QMenu* BoxMenu();

  ListSearchOptions Options() const;
  // MainSearchRange 1 to 3; other values leave every item unmarked (path and name searched).
  void SetRange(int range);
  int Range() const;
  void SetColour(SearchBoxColour colour);
  SearchBoxColour Colour() const { return colour_; }
  void ApplyTexts(const LanguageTexts& texts);
  // Focuses the box, keeping its selection; the caret goes after the text when nothing is selected.
  void FocusBox();

 signals:
  void typed();            // a key released in the box that searches from the top
  void findNextClicked();
  void rangeChosen();
  void caseToggled(bool on);
  void wrapToggled(bool on);
  void closeRequested();   // Esc in the box or the close button

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* box_;
  QPushButton* findNext_;
  QCheckBox* case_;
  QCheckBox* wrap_;
  QToolButton* rangeButton_;
  QToolButton* close_;
  QMenu* rangeMenu_;
  QAction *heading_, *pathName_, *path_, *name_;
  QMenu* boxMenu_;
  QAction *cut_, *copy_, *paste_, *delete_, *selectAll_;
  SearchBoxColour colour_ = SearchBoxColour::Normal;
  bool rangeMenuOpen_ = false;  // BitBtn1's tag: the last click opened the menu
};

}  // namespace tavrix::ui
