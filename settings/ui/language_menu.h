// The Language submenu: Default, a separator and one radio item per listed language.
#pragma once
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace tavrix::ui {

class LanguageMenu : public QObject {
  Q_OBJECT
 public:
  // Fills menu (emptied first) with Default (captioned defaultCaption), a separator and the
  // languages' display names in list order. Without Languages.ini the submenu is hidden.
  LanguageMenu(QMenu* menu, const std::vector<std::string>& languages, bool available,
               const QString& defaultCaption, QObject* parent = nullptr);

  // Puts the check mark on the item of a language entry; an empty or unlisted entry on Default.
  void Check(const std::string& entry);
  void SetDefaultCaption(const QString& caption);
  QAction* DefaultAction() const { return default_; }
  const std::vector<QAction*>& LanguageActions() const { return items_; }

 signals:
  void languageChosen(const QString& caption);  // the item's caption, as shown
  void defaultChosen();

 private:
  QMenu* menu_;
  QAction* default_ = nullptr;
  QActionGroup* group_ = nullptr;
  std::vector<QAction*> items_;
  std::vector<std::string> entries_;
  std::string checked_;
};

}  // namespace tavrix::ui
