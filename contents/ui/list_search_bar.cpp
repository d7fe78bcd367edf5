/*
 * Builds the list-search bar and turns what happens in it into signals; the search itself runs
 * elsewhere. The constructor creates the widgets and two menus: the range menu, whose three
 * checkable choices form one group, and the box's own edit menu. Event filters on the box and the
 * range button catch Esc, key releases and the pointer leaving the button. Options, Range and
 * SetRange read and set the current choices, SetColour tints the box for the search result, and
 * ApplyTexts replaces the English captions the constructor sets with the language's texts.
 */
#include "contents/ui/list_search_bar.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "settings/contrast.h"

namespace tavrix::ui {

namespace {

// Keys whose release does not search again: the bar's own shortcut, copying, select all
// and the bare modifiers.
bool SearchesOnRelease(const QKeyEvent& key) {
  // Releasing a bare modifier never searches, and neither does Esc, whose press already closed the
  // bar in eventFilter.
  switch (key.key()) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Escape: return false;
    default: break;
  }
  // With Ctrl held, only F, C, Insert and A are held back; Ctrl+V or Ctrl+X change the text and so
  // search again.
  if (key.modifiers() & Qt::ControlModifier) {
    switch (key.key()) {
      case Qt::Key_F:
      case Qt::Key_C:
      case Qt::Key_Insert:
      case Qt::Key_A: return false;
      default: break;
    }
  }
  return true;
}

}  // namespace

ListSearchBar::ListSearchBar(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel1");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  box_ = new QLineEdit(this);
  box_->setObjectName("Edit2");
  // The filter on the box catches Esc presses and key releases.
  box_->installEventFilter(this);
  findNext_ = new QPushButton("Find next", this);
  findNext_->setObjectName("Button3");
  case_ = new QCheckBox("Case sensitive", this);
  case_->setObjectName("CheckBox1");
  wrap_ = new QCheckBox("Wrap around", this);
  wrap_->setObjectName("CheckBox2");
  rangeButton_ = new QToolButton(this);
  rangeButton_->setObjectName("BitBtn1");
  rangeButton_->setArrowType(Qt::DownArrow);
  // The filter on the range button only watches Leave, which clears rangeMenuOpen_.
  rangeButton_->installEventFilter(this);
  close_ = new QToolButton(this);
  close_->setObjectName("BitBtn2");
  close_->setText(QStringLiteral("\u00d7"));
  // Stretch 1 gives the box all spare width; the stretch before the close button pushes it to the
  // right end.
  layout->addWidget(box_, 1);
  layout->addWidget(rangeButton_);
  layout->addWidget(findNext_);
  layout->addWidget(case_);
  layout->addWidget(wrap_);
  layout->addStretch();
  layout->addWidget(close_);

  rangeMenu_ = new QMenu(this);
  rangeMenu_->setObjectName("PopupMenu5");
  heading_ = rangeMenu_->addAction("Search in");
  heading_->setObjectName("Searchin1");
  // The heading is a disabled label, not a choice.
  heading_->setEnabled(false);
  rangeMenu_->addSeparator();
  // An action group is exclusive by default, so checking one range unchecks the other two; Range
  // reads whichever is checked.
  auto* group = new QActionGroup(this);
  auto item = [&](const char* name, const char* caption) {
    QAction* action = rangeMenu_->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    // Each choice puts the focus back in the box, keeping its selection, before reporting, so
    // typing goes on in the box.
    connect(action, &QAction::triggered, this, [this] {
      FocusBox();
      emit rangeChosen();
    });
    return action;
  };
  pathName_ = item("PathName1", "Path + name");
  path_ = item("Path1", "Path");
  name_ = item("Name1", "Name");
  pathName_->setChecked(true);

  // The box's menu: an edit that changes the phrase searches again from the top.
  boxMenu_ = new QMenu(this);
  boxMenu_->setObjectName("PopupMenu6");
  // act is a QLineEdit member function run on the box; searches says whether the edit changed the
  // phrase and should emit typed.
  auto edit = [&](const char* caption, auto act, bool searches) {
    QAction* action = boxMenu_->addAction(caption);
    connect(action, &QAction::triggered, this, [this, act, searches] {
      (box_->*act)();
      if (searches) emit typed();
    });
    return action;
  };
  cut_ = edit("Cut", &QLineEdit::cut, true);
  copy_ = edit("Copy", &QLineEdit::copy, false);
  paste_ = edit("Paste", &QLineEdit::paste, true);
  delete_ = edit("Delete", &QLineEdit::del, true);
  boxMenu_->addSeparator();
  selectAll_ = edit("Select all", &QLineEdit::selectAll, false);
  // A custom menu lets BoxMenu set each item's enabled state just before the menu pops up.
  box_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(box_, &QLineEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { BoxMenu()->popup(box_->mapToGlobal(at)); });

  connect(findNext_, &QPushButton::clicked, this, &ListSearchBar::findNextClicked);
  connect(case_, &QCheckBox::toggled, this, &ListSearchBar::caseToggled);
  connect(wrap_, &QCheckBox::toggled, this, &ListSearchBar::wrapToggled);
  connect(close_, &QToolButton::clicked, this, &ListSearchBar::closeRequested);
  connect(rangeButton_, &QToolButton::clicked, this, [this] {
    // A second click on the button while its menu was just open only closes it.
    if (rangeMenuOpen_) {
      rangeMenuOpen_ = false;
      return;
    }
    rangeMenuOpen_ = true;
    // The menu opens at the button's bottom-left corner, just below it.
    rangeMenu_->popup(rangeButton_->mapToGlobal(QPoint(0, rangeButton_->height())));
  });
}

ListSearchOptions ListSearchBar::Options() const {
  ListSearchOptions options;
  options.caseSensitive = case_->isChecked();
  options.wrapAround = wrap_->isChecked();
  // Range's value of 1 to 3 is cast straight to SearchRange.
  options.range = static_cast<SearchRange>(Range());
  return options;
}

void ListSearchBar::SetRange(int range) {
  QAction* items[] = {pathName_, path_, name_};
  // Out of range, for example 0, unchecks all three; Range then returns 1, as for "Path + name".
  if (range < 1 || range > 3) {
    for (QAction* a : items) a->setChecked(false);
    return;
  }
  items[range - 1]->setChecked(true);
}

int ListSearchBar::Range() const {
  // Path is tested first, then Name; when neither is checked, the result is 1.
  if (path_->isChecked()) return 2;
  if (name_->isChecked()) return 3;
  return 1;
}

void ListSearchBar::SetColour(SearchBoxColour colour) {
  colour_ = colour;
  // A fresh QPalette holds the defaults, so Normal keeps the default base colour and only the two
  // result states tint it.
  QPalette palette;
  if (colour == SearchBoxColour::NotFound) palette.setColor(QPalette::Base, QColor(255, 128, 128));
  if (colour == SearchBoxColour::Found) palette.setColor(QPalette::Base, QColor(128, 255, 128));
  // The light red and green stay on a dark theme too: its light text turns dark on them.
  const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
  const Rgb readable = ReadableOn({text.red(), text.green(), text.blue()}, {base.red(), base.green(), base.blue()});
  palette.setColor(QPalette::Text, QColor(readable.r, readable.g, readable.b));
  box_->setPalette(palette);
}

void ListSearchBar::ApplyTexts(const LanguageTexts& texts) {
  // Each caption is looked up by its key in the language texts.
  auto text = [&](const char* key) { return QString::fromStdString(texts.Get(key)); };
  findNext_->setText(text("MainBtn1"));
  case_->setText(text("MainChk1"));
  wrap_->setText(text("MainChk2"));
  heading_->setText(text("MainPm1"));
  pathName_->setText(text("MainPm2"));
  path_->setText(text("MainPm3"));
  name_->setText(text("MainPm4"));
  cut_->setText(text("GlobMenuN2"));
  copy_->setText(text("GlobMenuN3"));
  paste_->setText(text("GlobMenuN4"));
  delete_->setText(text("GlobMenuN5"));
  selectAll_->setText(text("GlobMenuN6"));
}

QMenu* ListSearchBar::BoxMenu() {
  // Cut, Copy and Delete need a selection; Select all needs text that is not already fully
  // selected; Paste needs clipboard text.
  const bool selected = box_->hasSelectedText();
  cut_->setEnabled(selected);
  copy_->setEnabled(selected);
  delete_->setEnabled(selected);
  selectAll_->setEnabled(!box_->text().isEmpty() && box_->selectedText() != box_->text());
  const QClipboard* clipboard = QGuiApplication::clipboard();
  paste_->setEnabled(clipboard && !clipboard->text().isEmpty());
  return boxMenu_;
}

void ListSearchBar::FocusBox() {
  // The selection is read before setFocus so it can be put back afterwards; selectionStart is -1
  // when nothing is selected.
  const int start = box_->selectionStart();
  const int length = box_->selectionLength();
  box_->setFocus();
  if (start < 0 || length == 0) box_->setCursorPosition(static_cast<int>(box_->text().size()));
  else box_->setSelection(start, length);
}

bool ListSearchBar::eventFilter(QObject* watched, QEvent* event) {
  // When the pointer leaves the button, the next click opens the menu again instead of being taken
  // for a closing click.
  if (watched == rangeButton_ && event->type() == QEvent::Leave) rangeMenuOpen_ = false;
  if (watched != box_) return false;
  // The Esc press is consumed so the box does not handle it as well.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit closeRequested();
    return true;
  }
  // Key releases are never consumed; the box has already handled the key, and typed only reports
  // it.
  if (event->type() == QEvent::KeyRelease && SearchesOnRelease(*static_cast<QKeyEvent*>(event))) emit typed();
  return false;
}

}  // namespace tavrix::ui
