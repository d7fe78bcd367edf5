// The Extract dialog's context menus: edit items on the destination, the folder name and
// the password, plus open folder and clear history on the destination and clear on the
// password.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

#include "extract/extract_dialog_rules.h"
#include "extract/ui/extract_dialog.h"

namespace tavrix::ui {

namespace {

// The action gets no caption here, because ShowFieldMenu sets captions each time a menu opens so
// they follow the current language. The object name is how actions are found and dispatched.
QAction* Item(QMenu* menu, const char* name) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(name);
  return action;
}

// cut, copy, paste, delete, separator, select all: the items every field menu has.
void AddEditItems(QMenu* menu) {
  // The four edit actions come first, then a separator and Select all, in every menu that uses
  // this helper.
  for (const char* name : {"cut1", "copy1", "paste1", "delete1"}) Item(menu, name);
  menu->addSeparator();
  Item(menu, "selectall1");
}

// Finds an action by its object name among the menu's children, or returns null when that menu has
// no such action.
QAction* Find(QMenu* menu, const char* name) { return menu->findChild<QAction*>(name); }

}  // namespace

void ExtractDialog::BuildMenus() {
  destinationMenu_ = new QMenu(this);
  destinationMenu_->setObjectName("PopupMenu1");
  AddEditItems(destinationMenu_);
  destinationMenu_->addSeparator();
  Item(destinationMenu_, "Opendir1");
  destinationMenu_->addSeparator();
  Item(destinationMenu_, "clearhistory1");

  folderMenu_ = new QMenu(this);
  folderMenu_->setObjectName("PopupMenu2");
  AddEditItems(folderMenu_);

  passwordMenu_ = new QMenu(this);
  passwordMenu_->setObjectName("PopupMenu3");
  // The password menu puts Clear above the edit actions; the destination menu appends Open folder
  // and Clear history after them.
  Item(passwordMenu_, "Clear1");
  passwordMenu_->addSeparator();
  AddEditItems(passwordMenu_);

  const std::pair<QWidget*, Field> fields[] = {{destination_->lineEdit(), Field::Destination},
                                               {folderName_->lineEdit(), Field::FolderName},
                                               {password_, Field::Password}};
  for (const auto& [widget, field] : fields) {
    // The field is copied into an ordinary variable because a structured binding cannot be
    // captured by a lambda before C++20.
    const Field which = field;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget = widget, which](const QPoint& pos) {
      // Focus moves to the field first, so the chosen action works on that field's text and
      // selection.
      widget->setFocus();
      ShowFieldMenu(which, widget->mapToGlobal(pos));
    });
  }
}

void ExtractDialog::ShowFieldMenu(Field field, const QPoint& globalPos) {
  QLineEdit* edit = field == Field::Destination ? destination_->lineEdit()
                    : field == Field::FolderName ? folderName_->lineEdit()
                                                 : password_;
  QMenu* menu = field == Field::Destination ? destinationMenu_ : field == Field::FolderName ? folderMenu_ : passwordMenu_;
  const auto text = [this](const char* key) { return QString::fromStdString(texts_.Get(key)); };
  const std::pair<const char*, const char*> captions[] = {
      {"cut1", "GlobMenuN2"},   {"copy1", "GlobMenuN3"},         {"paste1", "GlobMenuN4"}, {"delete1", "GlobMenuN5"},
      {"selectall1", "GlobMenuN6"}, {"clearhistory1", "GlobMenuN7"}, {"Opendir1", "GlobMenuN8"}, {"Clear1", "GlobMenuN9"}};
  // Captions are refreshed each time the menu opens. A name that this menu lacks, such as Clear1
  // on the destination menu, is skipped.
  for (const auto& [name, key] : captions)
    if (QAction* a = Find(menu, name)) a->setText(text(key));

  // Only a password field in Password echo mode counts as masked, and EditMenuFor takes this into
  // account when enabling the edit actions.
  const bool masked = field == Field::Password && edit->echoMode() == QLineEdit::Password;
  const EditMenuState state =
      EditMenuFor(edit->text().toStdString(), edit->selectedText().toStdString(),
                  !QApplication::clipboard()->text().isEmpty(), masked);
  Find(menu, "cut1")->setEnabled(state.cut);
  Find(menu, "copy1")->setEnabled(state.copy);
  Find(menu, "paste1")->setEnabled(state.paste);
  Find(menu, "delete1")->setEnabled(state.erase);
  Find(menu, "selectall1")->setEnabled(state.selectAll);
  if (field == Field::Destination) {
    // Open folder is enabled only when the text names an existing directory.
    Find(menu, "Opendir1")->setEnabled(!edit->text().isEmpty() && QDir(edit->text()).exists());
    Find(menu, "clearhistory1")->setEnabled(!history_.empty());
  }
  if (field == Field::Password) Find(menu, "Clear1")->setEnabled(!edit->text().isEmpty());

  // A null result means the menu was dismissed without a choice.
  QAction* chosen = menu->exec(globalPos);
  if (!chosen) return;
  const QString name = chosen->objectName();
  // Each action is dispatched by its object name, so this chain has to match the names given in
  // BuildMenus and AddEditItems.
  if (name == "cut1") edit->cut();
  else if (name == "copy1") edit->copy();
  else if (name == "paste1") edit->paste();
  else if (name == "delete1") edit->del();
  else if (name == "selectall1") edit->selectAll();
  else if (name == "Clear1") edit->clear();
  else if (name == "Opendir1") QDesktopServices::openUrl(QUrl::fromLocalFile(edit->text()));
  else if (name == "clearhistory1") {
    // The history goes; the text and its selection stay.
    const int start = edit->selectionStart();
    // ShowHistory refills the combo and keeps its text, and the saved selection is then put back.
    const int length = static_cast<int>(edit->selectedText().size());
    history_.clear();
    ShowHistory();
    if (start >= 0) edit->setSelection(start, length);
  }
}

}  // namespace tavrix::ui
