/*
 * Builds the main window's popup menus and its toolbar of buttons that open them, giving every
 * menu, item and button an object name. Small helpers create the named items, submenus, popups and
 * buttons. The constructor only builds and arranges them. ApplyTexts later replaces the key-like
 * initial captions with language texts. ApplyPaletteToIcons redraws the toolbar icons from the
 * style icon stored on each button. GatherViewFileCommands moves the four view-file commands
 * between the View file submenu and the context menu. SetViewFileCaption reads viewFileGathered,
 * so its captions fit the placement that holds when it is called.
 */
#include "app/ui/main_menus.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/readable_icon.h"
#include "settings/caption_rules.h"

namespace tavrix::ui {

namespace {

// The style's icon a toolbar button shows, kept on the button to draw it again for a new palette.
constexpr const char* kStandardIcon = "tavrixStandardIcon";

// The name serves as both the object name and the first caption, until ApplyTexts replaces the
// caption.
QAction* Item(QMenu* menu, const char* name, bool checkable = false) {
  QAction* action = menu->addAction(QString::fromLatin1(name));
  action->setObjectName(name);
  action->setCheckable(checkable);
  return action;
}

// The menu and its menuAction both get the name, so a lookup by name finds either one.
QMenu* Submenu(QMenu* parent, const char* name) {
  QMenu* menu = parent->addMenu(QString::fromLatin1(name));
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// The popup belongs to owner and sits in no menu bar; it opens only through a toolbar button or as
// the context menu.
QMenu* Popup(QWidget* owner, const char* name) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  return menu;
}

// holder receives the QAction that the toolbar makes for the button, which is the handle used to
// show or hide it on the bar.
QToolButton* Button(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, QMenu* menu = nullptr,
                    QAction** holder = nullptr) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(QApplication::style()->standardIcon(icon));
  // The enum is stored as an int so ApplyPaletteToIcons can fetch the style icon again.
  button->setProperty(kStandardIcon, int(icon));
  button->setAutoRaise(true);
  // With NoFocus, clicking a button leaves keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  if (menu) {
    // The menu drops at the button's lower-left corner and the button stays down meanwhile.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  QAction* action = bar->addWidget(button);
  if (holder) *holder = action;
  return button;
}

void Radio(QActionGroup* group, QAction* action) {
  action->setCheckable(true);
  group->addAction(action);
}

void SetText(QAction* action, const LanguageTexts& texts, const char* key) {
  action->setText(QString::fromStdString(MenuCaption(key, texts.Get(key))));
}

}  // namespace

MainMenus::MainMenus(QMainWindow* window) {
  // File.
  fileMenu = Popup(window, "PopupMenu3");
  openInstaller = Item(fileMenu, "Open1");
  findInstallers = Item(fileMenu, "Researcher1");
  recentMenu = Submenu(fileMenu, "Recentfiles1");
  recentFiles = recentMenu->menuAction();
  fileMenu->addSeparator();
  installerFileProperties = Item(fileMenu, "Properties1");
  fileMenu->addSeparator();
  exitProgram = Item(fileMenu, "Exit1");

  // View.
  viewMenu = Popup(window, "PopupMenu4");
  showLog = Item(viewMenu, "Log1");
  viewMenu->addSeparator();
  scriptInViewer = Item(viewMenu, "Script1");
  scriptInAssociatedProgram = Item(viewMenu, "Scritpassociated1");
  scriptInEditor = Item(viewMenu, "Scriptassociated1");
  viewMenu->addSeparator();
  setupProperties = Item(viewMenu, "Setupinfo1");
  viewMenu->addSeparator();
  registryView = Item(viewMenu, "Viewregistry1");
  codeView = Item(viewMenu, "Codesection1");
  iniView = Item(viewMenu, "INIsection1");
  viewMenu->addSeparator();
  detectEncryptedFiles = Item(viewMenu, "Detectencryptedfiles1");
  detectBundledInstallers = Item(viewMenu, "Detectbundledinstallers1");
  viewMenu->addSeparator();
  toggleSearchBar = Item(viewMenu, "Search2");
  folderTree = Item(viewMenu, "Foldertree1", true);
  includeSubfolders = Item(viewMenu, "Includesubfolders1", true);

  // Options.
  optionsMenu = Popup(window, "PopupMenu2");
  shellMenu = Submenu(optionsMenu, "Shellintegration1");
  shellIntegration = shellMenu->menuAction();
  associateWithExeFiles = Item(shellMenu, "Associatewithexefiles1", true);
  generalMenu = Submenu(optionsMenu, "innounp1");
  generalOptions = generalMenu->menuAction();
  loadFolderNames = Item(generalMenu, "loaddirnames1", true);
  processEmbeddedFiles = Item(generalMenu, "processinternalembeddedfiles1", true);
  generalMenu->addSeparator();
  dumpRegistry = Item(generalMenu, "DumpRegistrysection1", true);
  dumpCode = Item(generalMenu, "DumpCodesection1", true);
  dumpIni = Item(generalMenu, "DumpINIsection1", true);
  generalMenu->addSeparator();
  autodetectEncrypted = Item(generalMenu, "Autodetectencryptedfiles1", true);
  generalMenu->addSeparator();
  QMenu* titleMenu = Submenu(generalMenu, "Mainwindowtitle1");
  // The group makes the four title items exclusive; their positions in titleModes follow the
  // MainWindowTitle values 0 to 3.
  auto* titles = new QActionGroup(window);
  const char* titleNames[] = {"WinTitleBasic1", "WinTitleInstallerfullpath1", "WinTitleInstallername1",
                              "WinTitleInstallerfullpathInstallername1"};
  for (int i = 0; i < 4; ++i) Radio(titles, titleModes[i] = Item(titleMenu, titleNames[i]));
  QMenu* dndMenu = Submenu(generalMenu, "Draganddropextraction1");
  auto* dnd = new QActionGroup(window);
  Radio(dnd, dndModes[0] = Item(dndMenu, "Onlyfiles1"));
  Radio(dnd, dndModes[1] = Item(dndMenu, "Filesanddirectories1"));
  QMenu* onTopMenu = Submenu(generalMenu, "Keepchildwindowsontop1");
  auto* onTop = new QActionGroup(window);
  Radio(onTop, onTopModes[0] = Item(onTopMenu, "OnTopDisabled1"));
  Radio(onTop, onTopModes[1] = Item(onTopMenu, "OnTopAlways1"));
  Radio(onTop, onTopModes[2] = Item(onTopMenu, "OnTopMaximized1"));
  generalMenu->addSeparator();
  downloadUnpacker = Item(generalMenu, "DownloadInnoUnp1");
  unpackerHomePage = Item(generalMenu, "VisitInnoUnphomepage1");

  listMenu = Submenu(optionsMenu, "List1");
  listDisplay = listMenu->menuAction();
  QMenu* gridMenu = Submenu(listMenu, "Gridlines1");
  auto* grid = new QActionGroup(window);
  Radio(grid, showGridLines = Item(gridMenu, "Show1"));
  Radio(grid, hideGridLines = Item(gridMenu, "Hide1"));
  QMenu* unitsMenu = Submenu(listMenu, "Units1");
  auto* units = new QActionGroup(window);
  Radio(units, sizesInBytes = Item(unitsMenu, "bytes1"));
  Radio(units, sizesInKb = Item(unitsMenu, "KB1"));
  Radio(units, sizesInMb = Item(unitsMenu, "MB1"));
  Radio(units, sizesMixed = Item(unitsMenu, "Mixed1"));
  localeDates = Item(listMenu, "Localedates1", true);

  editorsMenu = Submenu(optionsMenu, "Customeditor1");
  externalEditors = editorsMenu->menuAction();
  setUpScriptEditor = Item(editorsMenu, "Scripteditor1");
  for (int i = 0; i < 3; ++i) {
    // This produces the names Fileeditor1, Fileeditor2 and Fileeditor3.
    const QByteArray name = "Fileeditor" + QByteArray::number(i + 1);
    setUpFileEditor[i] = Item(editorsMenu, name.constData());
  }
  // The separator is kept as an action so it can be hidden together with the Language item.
  languageSeparator = optionsMenu->addSeparator();
  languageMenu = Submenu(optionsMenu, "Language1");
  languageItem = languageMenu->menuAction();

  // Help.
  helpMenu = Popup(window, "PopupMenu7");
  helpContents = Item(helpMenu, "Contents1");
  helpMenu->addSeparator();
  contact = Item(helpMenu, "Contact1");
  changeLog = Item(helpMenu, "Changelog1");
  homePage = Item(helpMenu, "Homepage1");
  helpMenu->addSeparator();
  about = Item(helpMenu, "About1");

  // The list's context menu.
  contextMenu = Popup(window, "PopupMenu1");
  extractEntries = Item(contextMenu, "Extract1");
  contextMenu->addSeparator();
  runEntry = Item(contextMenu, "Run1");
  tryToOpenEntry = Item(contextMenu, "rytoopen1");
  // GatherViewFileCommands inserts the commands before this submenu's action when they are not
  // gathered.
  viewFileMenu = Submenu(contextMenu, "Viewfilecascade1");  // fifth item: the view commands' cascade
  viewEntrySubmenu = viewFileMenu->menuAction();
  viewEntryInternally = Item(viewFileMenu, "Viewfileinternal1");
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "Viewfilenotepad" + QByteArray::number(i + 1);
    viewEntryInEditor[i] = Item(viewFileMenu, name.constData());
  }
  contextMenu->addSeparator();
  selectAll = Item(contextMenu, "selectall1");
  selectNone = Item(contextMenu, "selectnone1");
  invertSelection = Item(contextMenu, "invertselect1");
  selectDirMenu = Submenu(contextMenu, "selectdir1");
  selectByFolder = selectDirMenu->menuAction();
  selectTypeMenu = Submenu(contextMenu, "Selectbytype1");
  selectByType = selectTypeMenu->menuAction();
  selectionModeItem = Item(contextMenu, "Selectionmode1", true);
  contextMenu->addSeparator();
  searchInList = Item(contextMenu, "search1");
  contextMenu->addSeparator();
  entryProperties = Item(contextMenu, "PropertiesDlg1");

  // The toolbar.
  toolBar = new QToolBar(window);
  toolBar->setObjectName("ToolBar1");
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  window->addToolBar(Qt::TopToolBarArea, toolBar);
  fileButton = Button(toolBar, "ToolButton1", QStyle::SP_DirOpenIcon, fileMenu);
  // extractAction and stopAction receive the toolbar actions used to enable or hide these buttons.
  extractButton = Button(toolBar, "ToolButton2", QStyle::SP_ArrowDown, nullptr, &extractAction);
  stopButton = Button(toolBar, "ToolButton3", QStyle::SP_BrowserStop, nullptr, &stopAction);
  viewButton = Button(toolBar, "ToolButton4", QStyle::SP_FileDialogContentsView, viewMenu);
  optionsButton = Button(toolBar, "ToolButton5", QStyle::SP_FileDialogDetailedView, optionsMenu);
  helpButton = Button(toolBar, "ToolButton6", QStyle::SP_DialogHelpButton, helpMenu);
  exitButton = Button(toolBar, "ToolButton7", QStyle::SP_DialogCloseButton);
  // The icons are redrawn at once for the window's palette, using the property each button already
  // carries.
  ApplyPaletteToIcons(window->palette());
  extractButton->setEnabled(false);  // the first listing enables it
  // Stop shows only while a job runs; QToolBar hides widgets through their actions.
  stopAction->setVisible(false);
}

void MainMenus::ApplyToolBarMode(bool captionsBelow, bool arrowsVisible) {
  // Each button is a widget added to the bar, so the bar's button style is also set on each button
  // directly.
  toolBar->setToolButtonStyle(captionsBelow ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
  for (QToolButton* button : {fileButton, extractButton, stopButton, viewButton, optionsButton,
                              helpButton, exitButton})
    button->setToolButtonStyle(toolBar->toolButtonStyle());
  // Without arrows a drop-down button looks plain and still opens its menu.
  toolBar->setStyleSheet(arrowsVisible ? QString() : "QToolButton::menu-indicator { image: none; width: 0px; }");
}

void MainMenus::ApplyPaletteToIcons(const QPalette& palette) {
  const QColor background = palette.color(QPalette::Window);
  for (QToolButton* button : {fileButton, extractButton, stopButton, viewButton, optionsButton,
                              helpButton, exitButton}) {
    const auto icon = QStyle::StandardPixmap(button->property(kStandardIcon).toInt());
    // ReadableIcon receives the window's background colour along with the style icon.
    button->setIcon(ReadableIcon(QApplication::style()->standardIcon(icon), background));
  }
}

void MainMenus::ApplyTexts(const LanguageTexts& t) {
  const std::pair<QToolButton*, const char*> buttons[] = {
      {fileButton, "MainTbtn1"},    {extractButton, "MainTbtn2"}, {stopButton, "MainTbtn3"},
      {viewButton, "MainTbtn4"},    {optionsButton, "MainTbtn5"}, {helpButton, "MainTbtn6"},
      {exitButton, "MainTbtn7"}};
  for (const auto& [button, key] : buttons) button->setText(QString::fromStdString(t.Get(key)));
  // The drop-down buttons open from the keyboard too: Alt and a letter of their caption.
  QToolButton* dropDowns[] = {fileButton, viewButton, optionsButton, helpButton};
  // WithMnemonics receives the four drop-down captions in the same order as dropDowns, so
  // marked[i] belongs to dropDowns[i].
  const std::vector<std::string> marked =
      WithMnemonics({t.Get("MainTbtn1"), t.Get("MainTbtn4"), t.Get("MainTbtn5"), t.Get("MainTbtn6")});
  for (std::size_t i = 0; i < marked.size(); ++i) dropDowns[i]->setText(QString::fromStdString(marked[i]));

  // Each pair links an action to its language key, and SetText passes the text through
  // MenuCaption. The script, view-file, editor set-up and unit items are set further down.
  // downloadUnpacker and helpContents get their captions from the window.
  const std::pair<QAction*, const char*> items[] = {
      {openInstaller, "MainMmA1"}, {findInstallers, "MainMmA2"}, {recentFiles, "MainMmA3"},
      {installerFileProperties, "MainMmA6"}, {exitProgram, "MainMmA7"}, {showLog, "MainMmB1"},
      {setupProperties, "MainMmB6"}, {registryView, "MainMmB7"}, {codeView, "MainMmB8"},
      {iniView, "MainMmB9"}, {detectEncryptedFiles, "MainMmB10"},
      {detectBundledInstallers, "MainMmB11"}, {toggleSearchBar, "MainMmB12"},
      {folderTree, "MainMmB13"}, {includeSubfolders, "MainMmB14"},
      {shellIntegration, "MainMmC1"}, {associateWithExeFiles, "MainMmC2"}, {generalOptions, "MainMmC4"},
      {loadFolderNames, "MainMmC5"}, {processEmbeddedFiles, "MainMmC6"},
      {dumpRegistry, "MainMmC7"}, {dumpCode, "MainMmC8"}, {dumpIni, "MainMmC9"},
      {autodetectEncrypted, "MainMmC10"},
      {titleModes[0], "MainMmC12"}, {titleModes[1], "MainMmC14"}, {titleModes[2], "MainMmC13"},
      {titleModes[3], "MainMmC15"}, {dndModes[0], "MainMmC17"}, {dndModes[1], "MainMmC18"},
      {onTopModes[0], "MainMmC20"}, {onTopModes[1], "MainMmC21"}, {onTopModes[2], "MainMmC22"},
      {unpackerHomePage, "MainMmC25"}, {listDisplay, "MainMmC26"}, {showGridLines, "MainMmC28"},
      {hideGridLines, "MainMmC29"}, {sizesMixed, "MainMmC31"}, {localeDates, "MainMmC40"}, {externalEditors, "MainMmC32"},
      {setUpScriptEditor, "MainMmC33"}, {languageItem, "MainMmC35"}, {contact, "MainMmD3"},
      {changeLog, "MainMmD4"}, {homePage, "MainMmD5"}, {about, "MainMmD6"},
      {extractEntries, "MainPm5"}, {runEntry, "MainPm6"}, {selectAll, "MainPm12"},
      {selectNone, "MainPm13"}, {selectByFolder, "MainPm14"}, {selectByType, "MainPm15"},
      {invertSelection, "MainPm16"}, {selectionModeItem, "MainPm17"}, {searchInList, "MainPm18"},
      {entryProperties, "MainPm19"}};
  for (const auto& [action, key] : items)
    SetText(action, t, key);

  // Submenu headings of General and List display.
  for (QMenu* menu : generalMenu->findChildren<QMenu*>()) {
    const QString name = menu->objectName();
    if (name == "Mainwindowtitle1") menu->setTitle(QString::fromStdString(t.Get("MainMmC11")));
    if (name == "Draganddropextraction1") menu->setTitle(QString::fromStdString(t.Get("MainMmC16")));
    if (name == "Keepchildwindowsontop1") menu->setTitle(QString::fromStdString(t.Get("MainMmC19")));
  }
  for (QMenu* menu : listMenu->findChildren<QMenu*>()) {
    if (menu->objectName() == "Gridlines1") menu->setTitle(QString::fromStdString(t.Get("MainMmC27")));
    if (menu->objectName() == "Units1") menu->setTitle(QString::fromStdString(t.Get("MainMmC30")));
  }
  // The three fixed unit captions take no language text; Mixed comes from MainMmC31.
  sizesInBytes->setText("bytes");
  sizesInKb->setText("KB");
  sizesInMb->setText("MB");

  // Patterns filled by the program.
  const std::string internal = t.Get("MainMmB3"), external = t.Get("MainMmB4"),
                    associated = t.Get("MainMmB5");
  scriptInViewer->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {internal}) + "\tCtrl+D"));
  scriptInEditor->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {external}) + "\tCtrl+S"));
  scriptInAssociatedProgram->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {associated}) + "\tCtrl+W"));
  for (int i = 0; i < 3; ++i)
    setUpFileEditor[i]->setText(QString::fromStdString(FillPattern(t.Get("MainMmC34"), {std::to_string(i + 1)})));
  // The captions depend on viewFileGathered, so they match the placement set before this call.
  SetViewFileCaption(viewEntryInternally, t, t.Get("MainPm10"), "Ctrl+`");
  viewEntrySubmenu->setText(QString::fromStdString(ViewFileSubmenuCaption(t.Get("MainPm9"))));
  for (int i = 0; i < 3; ++i)
    SetViewFileCaption(viewEntryInEditor[i], t, t.Get("MainPm11") + " " + std::to_string(i + 1),
                       "Ctrl+" + std::to_string(i + 1));
}

void MainMenus::GatherViewFileCommands(bool gathered) {
  viewFileGathered = gathered;
  const QList<QAction*> commands{viewEntryInternally, viewEntryInEditor[0], viewEntryInEditor[1], viewEntryInEditor[2]};
  // The commands are removed from both menus first, so they appear exactly once whichever menu
  // they were in.
  for (QAction* command : commands) {
    contextMenu->removeAction(command);
    viewFileMenu->removeAction(command);
  }
  // If they are not gathered, they take the submenu's place in the context menu, and the submenu
  // is hidden.
  if (gathered)
    viewFileMenu->addActions(commands);
  else
    contextMenu->insertActions(viewEntrySubmenu, commands);
  viewEntrySubmenu->setVisible(gathered);
}

void MainMenus::SetViewFileCaption(QAction* item, const LanguageTexts& t, const std::string& shown,
                                   const std::string& shortcut) const {
  // When gathered, the pattern "%s..." gives the bare name with dots, for example "internal...";
  // otherwise the name fills the whole MainPm9 pattern.
  const std::string caption = FillPattern(viewFileGathered ? "%s..." : t.Get("MainPm9"), {shown});
  item->setText(QString::fromStdString(caption + "\t" + shortcut));
}

}  // namespace tavrix::ui
