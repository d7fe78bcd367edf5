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
class QPalette;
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
  // The toolbar's icons for the window's palette: turned light on a dark theme.
  void ApplyPaletteToIcons(const QPalette& palette);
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
  QAction *openInstaller, *findInstallers, *recentFiles, *installerFileProperties, *exitProgram;

  // View (PopupMenu4).
  QMenu* viewMenu;
  QAction *showLog, *scriptInViewer, *scriptInAssociatedProgram, *scriptInEditor, *setupProperties, *registryView,
      *codeView, *iniView, *detectEncryptedFiles, *detectBundledInstallers, *toggleSearchBar;
  QAction *folderTree, *includeSubfolders;  // the folder tree beside the list, and what a folder shows

  // Options (PopupMenu2).
  QMenu *optionsMenu, *shellMenu, *generalMenu, *listMenu, *editorsMenu, *languageMenu;
  QAction *shellIntegration, *associateWithExeFiles, *generalOptions, *listDisplay, *externalEditors, *languageItem,
      *languageSeparator;
  QAction *loadFolderNames, *processEmbeddedFiles, *dumpRegistry, *dumpCode, *dumpIni,
      *autodetectEncrypted;
  std::array<QAction*, 4> titleModes;   // MainWindowTitle 0..3
  std::array<QAction*, 2> dndModes;     // DefaultDnDBehavior 0, 1
  std::array<QAction*, 3> onTopModes;   // ChildWindowsOnTop 0..2
  QAction *downloadUnpacker, *unpackerHomePage;
  QAction *showGridLines, *hideGridLines;
  QAction *sizesInBytes, *sizesInKb, *sizesInMb, *sizesMixed;
  QAction* localeDates;  // dates in the locale's format rather than as listed
  QAction* setUpScriptEditor;
  std::array<QAction*, 3> setUpFileEditor;

  // Help (PopupMenu7).
  QMenu* helpMenu;
  QAction *helpContents, *contact, *changeLog, *homePage, *about;

  // The file list's context menu (PopupMenu1).
  QMenu *contextMenu, *viewFileMenu, *selectDirMenu, *selectTypeMenu;
  QAction *extractEntries, *runEntry, *tryToOpenEntry, *viewEntryInternally, *viewEntrySubmenu, *selectAll,
      *selectNone, *invertSelection, *selectByFolder, *selectByType, *selectionModeItem, *searchInList,
      *entryProperties;
  std::array<QAction*, 3> viewEntryInEditor;  // Viewfilenotepad1..3
  bool viewFileGathered = true;
};

}  // namespace tavrix::ui
