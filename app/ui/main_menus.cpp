#include "app/ui/main_menus.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "settings/caption_rules.h"

namespace tavrix::ui {

namespace {

QAction* Item(QMenu* menu, const char* name, bool checkable = false) {
  QAction* action = menu->addAction(QString::fromLatin1(name));
  action->setObjectName(name);
  action->setCheckable(checkable);
  return action;
}

QMenu* Submenu(QMenu* parent, const char* name) {
  QMenu* menu = parent->addMenu(QString::fromLatin1(name));
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QMenu* Popup(QWidget* owner, const char* name) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  return menu;
}

QToolButton* Button(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, QMenu* menu = nullptr,
                    QAction** holder = nullptr) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(QApplication::style()->standardIcon(icon));
  button->setAutoRaise(true);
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
  open1 = Item(fileMenu, "Open1");
  researcher1 = Item(fileMenu, "Researcher1");
  recentMenu = Submenu(fileMenu, "Recentfiles1");
  recentfiles1 = recentMenu->menuAction();
  fileMenu->addSeparator();
  properties1 = Item(fileMenu, "Properties1");
  fileMenu->addSeparator();
  exit1 = Item(fileMenu, "Exit1");

  // View.
  viewMenu = Popup(window, "PopupMenu4");
  log1 = Item(viewMenu, "Log1");
  viewMenu->addSeparator();
  script1 = Item(viewMenu, "Script1");
  scritpassociated1 = Item(viewMenu, "Scritpassociated1");
  scriptassociated1 = Item(viewMenu, "Scriptassociated1");
  viewMenu->addSeparator();
  setupinfo1 = Item(viewMenu, "Setupinfo1");
  viewMenu->addSeparator();
  viewregistry1 = Item(viewMenu, "Viewregistry1");
  codesection1 = Item(viewMenu, "Codesection1");
  inisection1 = Item(viewMenu, "INIsection1");
  viewMenu->addSeparator();
  detectencryptedfiles1 = Item(viewMenu, "Detectencryptedfiles1");
  detectbundledinstallers1 = Item(viewMenu, "Detectbundledinstallers1");
  viewMenu->addSeparator();
  search2 = Item(viewMenu, "Search2");

  // Options.
  optionsMenu = Popup(window, "PopupMenu2");
  shellMenu = Submenu(optionsMenu, "Shellintegration1");
  shellintegration1 = shellMenu->menuAction();
  associate1 = Item(shellMenu, "Associatewithexefiles1", true);
  generalMenu = Submenu(optionsMenu, "innounp1");
  innounp1 = generalMenu->menuAction();
  loaddirnames1 = Item(generalMenu, "loaddirnames1", true);
  processinternalembeddedfiles1 = Item(generalMenu, "processinternalembeddedfiles1", true);
  generalMenu->addSeparator();
  dumpreg1 = Item(generalMenu, "DumpRegistrysection1", true);
  dumpcode1 = Item(generalMenu, "DumpCodesection1", true);
  dumpini1 = Item(generalMenu, "DumpINIsection1", true);
  generalMenu->addSeparator();
  autodetect1 = Item(generalMenu, "Autodetectencryptedfiles1", true);
  generalMenu->addSeparator();
  QMenu* titleMenu = Submenu(generalMenu, "Mainwindowtitle1");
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
  download1 = Item(generalMenu, "DownloadInnoUnp1");
  visit1 = Item(generalMenu, "VisitInnoUnphomepage1");

  listMenu = Submenu(optionsMenu, "List1");
  list1 = listMenu->menuAction();
  QMenu* gridMenu = Submenu(listMenu, "Gridlines1");
  auto* grid = new QActionGroup(window);
  Radio(grid, gridShow1 = Item(gridMenu, "Show1"));
  Radio(grid, gridHide1 = Item(gridMenu, "Hide1"));
  QMenu* unitsMenu = Submenu(listMenu, "Units1");
  auto* units = new QActionGroup(window);
  Radio(units, bytes1 = Item(unitsMenu, "bytes1"));
  Radio(units, kb1 = Item(unitsMenu, "KB1"));
  Radio(units, mb1 = Item(unitsMenu, "MB1"));
  Radio(units, mixed1 = Item(unitsMenu, "Mixed1"));

  editorsMenu = Submenu(optionsMenu, "Customeditor1");
  customeditor1 = editorsMenu->menuAction();
  scriptEditor1 = Item(editorsMenu, "Scripteditor1");
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "Fileeditor" + QByteArray::number(i + 1);
    fileEditors[i] = Item(editorsMenu, name.constData());
  }
  languageSeparator = optionsMenu->addSeparator();
  languageMenu = Submenu(optionsMenu, "Language1");
  language1 = languageMenu->menuAction();

  // Help.
  helpMenu = Popup(window, "PopupMenu7");
  contents1 = Item(helpMenu, "Contents1");
  helpMenu->addSeparator();
  contact1 = Item(helpMenu, "Contact1");
  changelog1 = Item(helpMenu, "Changelog1");
  homepage1 = Item(helpMenu, "Homepage1");
  helpMenu->addSeparator();
  about1 = Item(helpMenu, "About1");

  // The list's context menu.
  contextMenu = Popup(window, "PopupMenu1");
  extract1 = Item(contextMenu, "Extract1");
  contextMenu->addSeparator();
  run1 = Item(contextMenu, "Run1");
  rytoopen1 = Item(contextMenu, "rytoopen1");
  viewFileMenu = Submenu(contextMenu, "Viewfilecascade1");  // fifth item: the view commands' cascade
  viewfilecascade1 = viewFileMenu->menuAction();
  viewfileinternal1 = Item(viewFileMenu, "Viewfileinternal1");
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "Viewfilenotepad" + QByteArray::number(i + 1);
    viewfilenotepad[i] = Item(viewFileMenu, name.constData());
  }
  contextMenu->addSeparator();
  selectall1 = Item(contextMenu, "selectall1");
  selectnone1 = Item(contextMenu, "selectnone1");
  invertselect1 = Item(contextMenu, "invertselect1");
  selectDirMenu = Submenu(contextMenu, "selectdir1");
  selectdir1 = selectDirMenu->menuAction();
  selectTypeMenu = Submenu(contextMenu, "Selectbytype1");
  selectbytype1 = selectTypeMenu->menuAction();
  selectionmode1 = Item(contextMenu, "Selectionmode1", true);
  contextMenu->addSeparator();
  search1 = Item(contextMenu, "search1");
  contextMenu->addSeparator();
  propertiesdlg1 = Item(contextMenu, "PropertiesDlg1");

  // The toolbar.
  toolBar = new QToolBar(window);
  toolBar->setObjectName("ToolBar1");
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  window->addToolBar(Qt::TopToolBarArea, toolBar);
  fileButton = Button(toolBar, "ToolButton1", QStyle::SP_DirOpenIcon, fileMenu);
  extractButton = Button(toolBar, "ToolButton2", QStyle::SP_ArrowDown, nullptr, &extractAction);
  stopButton = Button(toolBar, "ToolButton3", QStyle::SP_BrowserStop, nullptr, &stopAction);
  viewButton = Button(toolBar, "ToolButton4", QStyle::SP_FileDialogContentsView, viewMenu);
  optionsButton = Button(toolBar, "ToolButton5", QStyle::SP_FileDialogDetailedView, optionsMenu);
  helpButton = Button(toolBar, "ToolButton6", QStyle::SP_DialogHelpButton, helpMenu);
  exitButton = Button(toolBar, "ToolButton7", QStyle::SP_DialogCloseButton);
  extractButton->setEnabled(false);  // the first listing enables it
  // Stop shows only while a job runs; QToolBar hides widgets through their actions.
  stopAction->setVisible(false);
}

void MainMenus::ApplyToolBarMode(bool captionsBelow, bool arrowsVisible) {
  toolBar->setToolButtonStyle(captionsBelow ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
  for (QToolButton* button : {fileButton, extractButton, stopButton, viewButton, optionsButton,
                              helpButton, exitButton})
    button->setToolButtonStyle(toolBar->toolButtonStyle());
  // Without arrows a drop-down button looks plain and still opens its menu.
  toolBar->setStyleSheet(arrowsVisible ? QString() : "QToolButton::menu-indicator { image: none; width: 0px; }");
}

void MainMenus::ApplyTexts(const LanguageTexts& t) {
  const std::pair<QToolButton*, const char*> buttons[] = {
      {fileButton, "MainTbtn1"},    {extractButton, "MainTbtn2"}, {stopButton, "MainTbtn3"},
      {viewButton, "MainTbtn4"},    {optionsButton, "MainTbtn5"}, {helpButton, "MainTbtn6"},
      {exitButton, "MainTbtn7"}};
  for (const auto& [button, key] : buttons) button->setText(QString::fromStdString(t.Get(key)));
  // The drop-down buttons open from the keyboard too: Alt and a letter of their caption.
  QToolButton* dropDowns[] = {fileButton, viewButton, optionsButton, helpButton};
  const std::vector<std::string> marked =
      WithMnemonics({t.Get("MainTbtn1"), t.Get("MainTbtn4"), t.Get("MainTbtn5"), t.Get("MainTbtn6")});
  for (std::size_t i = 0; i < marked.size(); ++i) dropDowns[i]->setText(QString::fromStdString(marked[i]));

  const std::pair<QAction*, const char*> items[] = {
      {open1, "MainMmA1"}, {researcher1, "MainMmA2"}, {recentfiles1, "MainMmA3"},
      {properties1, "MainMmA6"}, {exit1, "MainMmA7"}, {log1, "MainMmB1"},
      {setupinfo1, "MainMmB6"}, {viewregistry1, "MainMmB7"}, {codesection1, "MainMmB8"},
      {inisection1, "MainMmB9"}, {detectencryptedfiles1, "MainMmB10"},
      {detectbundledinstallers1, "MainMmB11"}, {search2, "MainMmB12"},
      {shellintegration1, "MainMmC1"}, {associate1, "MainMmC2"}, {innounp1, "MainMmC4"},
      {loaddirnames1, "MainMmC5"}, {processinternalembeddedfiles1, "MainMmC6"},
      {dumpreg1, "MainMmC7"}, {dumpcode1, "MainMmC8"}, {dumpini1, "MainMmC9"},
      {autodetect1, "MainMmC10"},
      {titleModes[0], "MainMmC12"}, {titleModes[1], "MainMmC14"}, {titleModes[2], "MainMmC13"},
      {titleModes[3], "MainMmC15"}, {dndModes[0], "MainMmC17"}, {dndModes[1], "MainMmC18"},
      {onTopModes[0], "MainMmC20"}, {onTopModes[1], "MainMmC21"}, {onTopModes[2], "MainMmC22"},
      {visit1, "MainMmC25"}, {list1, "MainMmC26"}, {gridShow1, "MainMmC28"},
      {gridHide1, "MainMmC29"}, {mixed1, "MainMmC31"}, {customeditor1, "MainMmC32"},
      {scriptEditor1, "MainMmC33"}, {language1, "MainMmC35"}, {contact1, "MainMmD3"},
      {changelog1, "MainMmD4"}, {homepage1, "MainMmD5"}, {about1, "MainMmD6"},
      {extract1, "MainPm5"}, {run1, "MainPm6"}, {selectall1, "MainPm12"},
      {selectnone1, "MainPm13"}, {selectdir1, "MainPm14"}, {selectbytype1, "MainPm15"},
      {invertselect1, "MainPm16"}, {selectionmode1, "MainPm17"}, {search1, "MainPm18"},
      {propertiesdlg1, "MainPm19"}};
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
  bytes1->setText("bytes");
  kb1->setText("KB");
  mb1->setText("MB");

  // Patterns filled by the program.
  const std::string internal = t.Get("MainMmB3"), external = t.Get("MainMmB4"),
                    associated = t.Get("MainMmB5");
  script1->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {internal}) + "\tCtrl+D"));
  scritpassociated1->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {external}) + "\tCtrl+S"));
  scriptassociated1->setText(QString::fromStdString(FillPattern(t.Get("MainMmB2"), {associated}) + "\tCtrl+W"));
  for (int i = 0; i < 3; ++i)
    fileEditors[i]->setText(QString::fromStdString(FillPattern(t.Get("MainMmC34"), {std::to_string(i + 1)})));
  SetViewFileCaption(viewfileinternal1, t, t.Get("MainPm10"), "Ctrl+`");
  viewfilecascade1->setText(QString::fromStdString(ViewFileSubmenuCaption(t.Get("MainPm9"))));
  for (int i = 0; i < 3; ++i)
    SetViewFileCaption(viewfilenotepad[i], t, t.Get("MainPm11") + " " + std::to_string(i + 1),
                       "Ctrl+" + std::to_string(i + 1));
}

void MainMenus::GatherViewFileCommands(bool gathered) {
  viewFileGathered = gathered;
  const QList<QAction*> commands{viewfileinternal1, viewfilenotepad[0], viewfilenotepad[1], viewfilenotepad[2]};
  for (QAction* command : commands) {
    contextMenu->removeAction(command);
    viewFileMenu->removeAction(command);
  }
  if (gathered)
    viewFileMenu->addActions(commands);
  else
    contextMenu->insertActions(viewfilecascade1, commands);
  viewfilecascade1->setVisible(gathered);
}

void MainMenus::SetViewFileCaption(QAction* item, const LanguageTexts& t, const std::string& shown,
                                   const std::string& shortcut) const {
  const std::string caption = FillPattern(viewFileGathered ? "%s..." : t.Get("MainPm9"), {shown});
  item->setText(QString::fromStdString(caption + "\t" + shortcut));
}

}  // namespace tavrix::ui
