// The main window's toolbar of drop-down buttons and its menus, with the object names the
// rest of the program and the tests look them up by.
#pragma once
#include <QObject>
#include <array>
#include <string>

#include "settings/language_texts.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace tavrix::ui {

struct MainMenus {
  // Builds everything into window; nothing is connected to a command here.
  explicit MainMenus(QMainWindow* window);
  // Captions from the language texts (shortcut names after a tab where items have one).
  void ApplyTexts(const LanguageTexts& texts);
  // Toolbar layout from ToolBarDisplayMode (captions below the icons) and
  // ToolBarArrowVisible (the drop-down arrows).
  void ApplyToolBarMode(bool captionsBelow, bool arrowsVisible);
  // Where the view-file commands stand (CascadedExtEditors, with editors offered): in the
  // "View file" submenu, fifth item of the context menu, or each in the context menu itself.
  void GatherViewFileCommands(bool gathered);
  // A view-file command's caption for the shown name ("internal", an editor's name): the
  // name in the submenu, the whole MainPm9 pattern in the context menu.
  void SetViewFileCaption(QAction* item, const LanguageTexts& texts, const std::string& shown,
                          const std::string& shortcut) const;

  QToolBar* toolBar;
  QToolButton *fileButton, *extractButton, *stopButton, *viewButton, *optionsButton,
      *helpButton, *exitButton;
  QAction *extractAction, *stopAction;  // the toolbar's handles of Extract and Stop

  // File (PopupMenu3).
  QMenu *fileMenu, *recentMenu;
  QAction *open1, *researcher1, *recentfiles1, *properties1, *exit1;

  // View (PopupMenu4).
  QMenu* viewMenu;
  QAction *log1, *script1, *scritpassociated1, *scriptassociated1, *setupinfo1, *viewregistry1,
      *codesection1, *inisection1, *detectencryptedfiles1, *detectbundledinstallers1, *search2;

  // Options (PopupMenu2).
  QMenu *optionsMenu, *shellMenu, *generalMenu, *listMenu, *editorsMenu, *languageMenu;
  QAction *shellintegration1, *associate1, *innounp1, *list1, *customeditor1, *language1,
      *languageSeparator;
  QAction *loaddirnames1, *processinternalembeddedfiles1, *dumpreg1, *dumpcode1, *dumpini1,
      *autodetect1;
  std::array<QAction*, 4> titleModes;   // MainWindowTitle 0..3
  std::array<QAction*, 2> dndModes;     // DefaultDnDBehavior 0, 1
  std::array<QAction*, 3> onTopModes;   // ChildWindowsOnTop 0..2
  QAction *download1, *visit1;
  QAction *gridShow1, *gridHide1;
  QAction *bytes1, *kb1, *mb1, *mixed1;
  QAction* scriptEditor1;
  std::array<QAction*, 3> fileEditors;

  // Help (PopupMenu7).
  QMenu* helpMenu;
  QAction *contents1, *contact1, *changelog1, *homepage1, *about1;

  // The file list's context menu (PopupMenu1).
  QMenu *contextMenu, *viewFileMenu, *selectDirMenu, *selectTypeMenu;
  QAction *extract1, *run1, *rytoopen1, *viewfileinternal1, *viewfilecascade1, *selectall1,
      *selectnone1, *invertselect1, *selectdir1, *selectbytype1, *selectionmode1, *search1,
      *propertiesdlg1;
  std::array<QAction*, 3> viewfilenotepad;  // Viewfilenotepad1..3
  bool viewFileGathered = true;
};

}  // namespace tavrix::ui
