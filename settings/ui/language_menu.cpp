#include "settings/ui/language_menu.h"

#include <QActionGroup>
#include <QMenu>

#include "settings/languages_file.h"

namespace tavrix::ui {

LanguageMenu::LanguageMenu(QMenu* menu, const std::vector<std::string>& languages, bool available,
                           const QString& defaultCaption, QObject* parent)
    : QObject(parent), menu_(menu), entries_(languages) {
  menu_->clear();
  menu_->menuAction()->setVisible(available);
  if (!available) return;

  default_ = menu_->addAction(defaultCaption);
  default_->setObjectName("DefaultLanguage");
  default_->setCheckable(true);
  default_->setChecked(true);  // until a language is applied
  connect(default_, &QAction::triggered, this, [this] {
    Check({});
    emit defaultChosen();
  });
  menu_->addSeparator();

  group_ = new QActionGroup(this);
  // One mark: Default's or one language's.
  group_->addAction(default_);
  for (const auto& entry : entries_) {
    QAction* item = menu_->addAction(QString::fromStdString(LanguageDisplayName(entry)));
    item->setCheckable(true);
    group_->addAction(item);
    items_.push_back(item);
    connect(item, &QAction::triggered, this, [this, item] {
      // The mark moves only once the language has been applied (the caller calls Check).
      Check(checked_);
      emit languageChosen(item->text());
    });
  }
}

void LanguageMenu::Check(const std::string& entry) {
  checked_ = entry;
  QAction* mark = default_;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!entry.empty() && entries_[i] == entry) {
      mark = items_[i];
      break;
    }
  }
  if (mark) mark->setChecked(true);  // the group takes the mark from the others
}

void LanguageMenu::SetDefaultCaption(const QString& caption) {
  if (default_) default_->setText(caption);
}

}  // namespace tavrix::ui
