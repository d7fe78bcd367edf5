/*
 * Tests how LanguageMenu fills a QMenu from entries of the form "name|code": a Default item, a
 * separator, then one item per entry in the given order. They also check that the check mark
 * follows Check rather than a trigger, and that the menu is hidden when the flag passed for a
 * languages file is false. The languageChosen and defaultChosen signals are caught with lambdas
 * that record what was sent.
 */
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "settings/ui/language_menu.h"

namespace tavrix::ui {
namespace {

TEST(LanguageMenu, DefaultSeparatorThenOneItemPerLanguage) {
  QMenu menu;
  // Only the part before "|" becomes an item's text, so two entries with different codes can show
  // the same name; they stay separate items.
  LanguageMenu languages(&menu, {"Deutsch|de", "Deutsch|de2", "Русский|ru"}, true, "Default");
  const auto actions = menu.actions();
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[0]->text(), "Default");
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), "Deutsch");
  EXPECT_EQ(actions[3]->text(), "Deutsch");  // equal names both shown
  EXPECT_EQ(actions[4]->text(), "Русский");
  EXPECT_TRUE(actions[0]->isChecked());  // no language applied yet: Default

  QString chosen;
  QObject::connect(&languages, &LanguageMenu::languageChosen, [&](const QString& c) { chosen = c; });
  actions[4]->trigger();
  EXPECT_EQ(chosen, "Русский");
  EXPECT_FALSE(actions[4]->isChecked());  // marked only once the language is applied
  languages.Check("Русский|ru");
  EXPECT_TRUE(actions[4]->isChecked());

  bool reset = false;
  QObject::connect(&languages, &LanguageMenu::defaultChosen, [&] { reset = true; });
  actions[0]->trigger();
  EXPECT_TRUE(reset);
  EXPECT_TRUE(actions[0]->isChecked());  // Default carries the one mark
  for (QAction* a : actions.mid(1)) EXPECT_FALSE(a->isChecked());
  languages.Check("");
  EXPECT_TRUE(actions[0]->isChecked());
}

// Triggering B emits the choice, but nothing calls Check for it, so the mark stays on A, as after
// a choice that was never applied.
TEST(LanguageMenu, FailedChoiceKeepsThePreviousMark) {
  QMenu menu;
  LanguageMenu languages(&menu, {"A|a", "B|b"}, true, "Default");
  languages.Check("A|a");
  languages.LanguageActions()[1]->trigger();
  EXPECT_TRUE(languages.LanguageActions()[0]->isChecked());
  EXPECT_FALSE(languages.LanguageActions()[1]->isChecked());
}

TEST(LanguageMenu, HiddenWithoutLanguagesFile) {
  QMenu menu;
  LanguageMenu languages(&menu, {}, false, "Default");
  EXPECT_FALSE(menu.menuAction()->isVisible());
  EXPECT_TRUE(menu.actions().isEmpty());
}

}  // namespace
}  // namespace tavrix::ui
