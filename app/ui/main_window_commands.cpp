// The main window's commands: menus and their enabling, the keyboard, the list's
// selection and context menu, the Open dialog and dropped files.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/ui/entry_action_commands.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/list_selection.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/folder_tree_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/window_jobs.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/status_bar.h"
#include "app/ui/window_commands.h"
#include "contents/selection_menus.h"
#include "contents/ui/file_list_model.h"
#include "contents/ui/file_row_delegate.h"
#include "core/message_owners.h"
#include "extract/ui/extract_dialog.h"
#include "extract/ui/log_window.h"
#include "settings/interface_language.h"
#include "settings/private_mode.h"
#include "settings/ui/language_menu.h"

namespace tavrix::ui {

namespace {

// ListViewUnits 0 mixed, 1 bytes, 2 KB, 3 MB.
SizeUnit UnitOfSetting(int value) {
  // Value 1 maps to bytes, 2 to KB and 3 to MB; 0 and any other number, negatives included, fall
  // through to Mixed.
  switch (value) {
    case 1: return SizeUnit::Bytes;
    case 2: return SizeUnit::KB;
    case 3: return SizeUnit::MB;
    default: return SizeUnit::Mixed;
  }
}

}  // namespace

// Every line here dereferences menus_, languageMenu_, list_, model_ or selection_, so it can only
// run once the widgets, the menus and the list selection exist.
void MainWindow::ConnectCommands() {
  MainMenus& m = *menus_;
  // The three drop-down menus work out their enabling just before they open, from a fresh
  // CurrentMenuState, instead of being kept in step as the state changes.
  connect(m.fileMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateFileMenu);
  connect(m.viewMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateViewMenu);
  connect(m.optionsMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateOptionsMenu);

  connect(m.openInstaller, &QAction::triggered, this, &MainWindow::ShowOpenDialog);
  // The Exit item and the toolbar's exit button both go through QWidget::close, so they reach
  // closeEvent like any other close.
  connect(m.exitProgram, &QAction::triggered, this, &QWidget::close);
  connect(m.exitButton, &QToolButton::clicked, this, &QWidget::close);
  // Stop only raises the shared StopFlag; nothing is interrupted here, and the running job has to
  // notice the flag itself.
  connect(m.stopButton, &QToolButton::clicked, this, [this] { state_.StopFlag = true; });
  connect(m.showLog, &QAction::triggered, this, &MainWindow::ShowLog);
  connect(m.toggleSearchBar, &QAction::triggered, this, [this] {
    // With Ctrl held the action does nothing: Ctrl+F already reaches ToggleSearchBar through
    // HandleShortcut, and this check keeps one press from also toggling the bar through the
    // action.
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) ToggleSearchBar();
  });
  // Search in list is only a second way of firing toggleSearchBar, so it passes the same Ctrl
  // check.
  connect(m.searchInList, &QAction::triggered, m.toggleSearchBar, &QAction::trigger);
  m.showLog->setEnabled(false);  // the first script fetch enables it
  // These start disabled; UpdateViewMenu sets the two detection items again each time the View
  // menu opens.
  for (QAction* a : {m.registryView, m.codeView, m.iniView, m.detectEncryptedFiles,
                     m.detectBundledInstallers})
    a->setEnabled(false);

  // The numbers are the ListViewUnits values, the same numbering UnitOfSetting reads and the same
  // order as the items array in SetUnitsSetting.
  const std::pair<QAction*, int> units[] = {{m.sizesMixed, 0}, {m.sizesInBytes, 1}, {m.sizesInKb, 2}, {m.sizesInMb, 3}};
  for (const auto& unit : units) {
    const int value = unit.second;  // a structured binding cannot be captured before C++20 in every compiler
    // Each lambda keeps its own copy of the value, so each item passes its own unit, for example
    // sizesInKb passes 2.
    connect(unit.first, &QAction::triggered, this, [this, value] { SetUnitsSetting(value); });
  }
  // Grid lines change only the view; unlike the locale-dates item, nothing is written to the
  // settings here.
  connect(m.showGridLines, &QAction::triggered, this, [this] { list_->setShowGrid(true); });
  connect(m.hideGridLines, &QAction::triggered, this, [this] { list_->setShowGrid(false); });
  // The model and the setting are set together, so the stored ListViewLocaleDates always matches
  // what the list shows.
  connect(m.localeDates, &QAction::toggled, this, [this](bool on) {
    model_->SetLocaleDates(on);
    settings_.ListViewLocaleDates = on;
  });
  // Every on-top item runs the same slot, which reads the chosen mode back from the menu rather
  // than from the triggered action.
  for (QAction* a : m.onTopModes) connect(a, &QAction::triggered, this, &MainWindow::ApplyChildWindowsOnTop);
  // The pipeline reads these options from the settings at each open.
  connect(m.loadFolderNames, &QAction::toggled, this, [this](bool on) { settings_.LoadDirNames = on; });
  connect(m.processEmbeddedFiles, &QAction::toggled, this,
          [this](bool on) { settings_.ProcessEmbeddedFiles = on; });
  connect(m.autodetectEncrypted, &QAction::toggled, this, [this](bool on) { settings_.AutodetectEncFiles = on; });

  connect(languageMenu_, &LanguageMenu::languageChosen, this, [this](const QString& caption) {
    // Choose returns no entry for a caption it cannot resolve; in that case the check mark and the
    // texts stay as they were.
    if (auto entry = language_->Choose(caption.toStdString(), kMainWindowName)) {
      languageMenu_->Check(*entry);
      ApplyTexts();
    }
  });
  // Choosing the default language always reapplies the texts, whatever language was active before.
  connect(languageMenu_, &LanguageMenu::defaultChosen, this, [this] {
    language_->ChooseDefault();
    languageMenu_->Check("");
    ApplyTexts();
  });

  connect(list_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowContextMenu);
  // Any change to the selection refreshes the selected-count and selected-size status panels.
  connect(selection_.get(), &ListSelection::changed, this, &MainWindow::UpdateSelectionPanels);
  connect(m.selectAll, &QAction::triggered, this, &MainWindow::SelectAll);
  // Select none uses DeselectAll, the same OpenWindowPort method the open pipeline calls.
  connect(m.selectNone, &QAction::triggered, this, &MainWindow::DeselectAll);
  connect(m.invertSelection, &QAction::triggered, this, &MainWindow::InvertSelection);
  connect(m.selectionModeItem, &QAction::triggered, this, &MainWindow::ToggleSelectionMode);
}

// Builds a new snapshot on every call for the rule functions FileMenu, ViewMenu, OptionsMenu,
// ContextMenu and ShortcutAllowed, so each menu and shortcut is judged on the window as it is at
// that moment.
MenuState MainWindow::CurrentMenuState() const {
  MenuState s;
  s.busy = state_.BusyFlag;
  s.loaded = !state_.LoadedInstaller.empty();
  s.recentHasItems = !recent_.Items().empty();
  // This reads the button's present enabled state, so the rules follow whatever last enabled or
  // disabled the extract button.
  s.extractButtonEnabled = menus_->extractButton->isEnabled();
  const SelectionModel& selection = selection_->Model();
  s.rowCount = static_cast<int>(selection.RowCount());  // the rows shown: a folder's, or all
  s.selectedRows = static_cast<int>(selection.Count());
  // The name and the bundled flag are filled only when exactly one row is selected and that row
  // lies within files_; with zero rows or two or more, they keep MenuState's defaults.
  if (selection.Count() == 1 && *selection_->First() < files_.Count()) {
    const std::size_t row = *selection_->First();
    s.selectedName = std::string(files_.Name(row));
    s.selectedBundled = files_.SubValue(row, 5);
  }
  s.hasEncryptedFiles = pipeline_->Details().hasEncryptedFiles;
  s.mayHoldBundled = mayHoldBundled_;
  s.bundledFound = state_.BundledFound;
  s.cascadedEditors = menus_->viewFileGathered;
  // The result is true if at least one item of the View file submenu is visible, and false when
  // the submenu is empty or all its items are hidden.
  for (QAction* a : menus_->viewFileMenu->actions()) s.cascadeHasChildren |= a->isVisible();
  return s;
}

void MainWindow::UpdateFileMenu() {
  const FileMenuRules rules = FileMenu(CurrentMenuState());
  menus_->openInstaller->setEnabled(rules.open);
  menus_->findInstallers->setEnabled(rules.researcher);
  menus_->recentFiles->setEnabled(rules.recentFiles);
  menus_->installerFileProperties->setEnabled(rules.properties);
  menus_->exitProgram->setEnabled(rules.exit);
}

void MainWindow::UpdateViewMenu() {
  const MenuState s = CurrentMenuState();
  // ViewMenu gets the same snapshot s that the two busy checks below read, so all the items judge
  // the same moment.
  const ViewMenuRules rules = ViewMenu(s);
  for (QAction* a : {menus_->scriptInViewer, menus_->scriptInAssociatedProgram, menus_->scriptInEditor})
    a->setEnabled(rules.script);
  menus_->setupProperties->setEnabled(rules.setupInfo);
  menus_->detectEncryptedFiles->setEnabled(rules.detectEncrypted);
  menus_->detectBundledInstallers->setEnabled(rules.detectBundled);
  // While a job runs the list keeps the rows it shows.
  menus_->folderTree->setEnabled(!s.busy);
  // Include subfolders follows the same busy rule as the folder tree item.
  menus_->includeSubfolders->setEnabled(!s.busy);
}

void MainWindow::UpdateOptionsMenu() {
  const OptionsMenuRules rules = OptionsMenu(CurrentMenuState());
  menus_->generalOptions->setEnabled(rules.general);
  menus_->listDisplay->setEnabled(rules.listDisplay);
  menus_->externalEditors->setEnabled(rules.externalEditors);
  menus_->languageItem->setEnabled(rules.language);
  menus_->shellIntegration->setEnabled(rules.shellIntegration);
}

void MainWindow::ShowContextMenu(const QPoint& pos) {
  // The panels are refreshed first, so the status bar agrees with the selection the menu's rules
  // act on.
  UpdateSelectionPanels();
  const ContextMenuRules rules = ContextMenu(CurrentMenuState());
  MainMenus& m = *menus_;
  m.tryToOpenEntry->setVisible(rules.tryToOpenVisible);
  // The caption changes only when the item is shown; its text is looked up in the language texts
  // by the key the rules chose.
  if (rules.tryToOpenVisible) m.tryToOpenEntry->setText(QString::fromStdString(texts_.Get(rules.tryToOpenCaptionKey)));
  m.extractEntries->setEnabled(rules.extract);
  for (QAction* a : {m.selectAll, m.selectNone, m.invertSelection, m.selectByFolder, m.selectByType, m.selectionModeItem})
    a->setEnabled(rules.selectionCommands);
  for (QAction* a : {m.runEntry, m.viewEntryInternally, m.entryProperties}) a->setEnabled(rules.singleFileCommands);
  // Every external-editor item shares the single-file rule, whether or not the item is visible.
  for (QAction* a : m.viewEntryInEditor) a->setEnabled(rules.singleFileCommands);
  m.viewEntrySubmenu->setEnabled(rules.cascade);
  // The request's position is in the viewport's coordinates; it is mapped to screen coordinates,
  // and popup returns at once without waiting for a choice.
  m.contextMenu->popup(list_->viewport()->mapToGlobal(pos));
}

void MainWindow::UpdateSelectionPanels() {
  // With an empty list or a job running, the panels keep whatever they last showed.
  if (files_.Count() == 0 || state_.BusyFlag) return;
  const SelectionPanelTexts panels =
      SelectionPanels(selection_->Model(), texts_.Get("MainSbt3"), texts_.Get("MainSbt4"), files_.DecimalSeparator());
  status_->SetText(StatusPanel::SelectedFiles, QString::fromStdString(panels.count));
  status_->SetText(StatusPanel::SelectedSize, QString::fromStdString(panels.bytes));
}

void MainWindow::SelectAll() {
  // Every selection command uses the same pair of calls: Edit changes the selection model, then
  // Show copies the result into the view.
  selection_->Edit().SelectAll();
  selection_->Show();
}

void MainWindow::InvertSelection() {
  selection_->Edit().Invert();
  selection_->Show();
}

void MainWindow::ToggleSelectionMode() {
  // The mode flag, the menu check mark, the delegate's drawing and the view's selection mode are
  // all switched together, so they never disagree.
  const bool on = !selection_->ModeOn();
  selection_->SetModeOn(on);
  menus_->selectionModeItem->setChecked(on);
  delegate_->SetSelectionMode(on);
  // While the mode is on the keys move without selecting and Space toggles; the mouse goes
  // through SelectionModeMouse.
  list_->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::ExtendedSelection);
  // The repaint makes the delegate draw every visible row in the new mode straight away.
  list_->viewport()->update();
}

// Rebuilds both select-by menus from a new listing; clear drops the previous listing's actions and
// their connections.
void MainWindow::BuildSelectionMenus(const ListingResult& result) {
  QMenu* types = menus_->selectTypeMenu;
  types->clear();
  for (const TypeMenuItem& item : result.typeMenu) {
    QAction* action = types->addAction(QString::fromStdString(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    // The type item's caption is what SelectType is given as the extension to match.
    const std::string extension = item.caption;
    connect(action, &QAction::triggered, this, [this, extension] {
      selection_->Edit().SelectType(files_, extension);
      selection_->Show();
    });
  }
  QMenu* folders = menus_->selectDirMenu;
  folders->clear();
  // The folder menu is copied into a shared pointer that every action's lambda holds, so
  // FolderMenuPath can still walk it when an item is triggered long after result is gone.
  auto menu = std::make_shared<FolderMenu>(result.folderMenu);
  // Entries line up with menu->items; an entry stays null unless its item is a submenu that was
  // created.
  std::vector<QMenu*> submenus(menu->items.size(), nullptr);
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const FolderMenuItem& item = menu->items[i];
    // A negative parent puts the item at the top level; otherwise the item goes into the submenu
    // made for an earlier item.
    QMenu* parent = item.parent < 0 ? folders : submenus[static_cast<std::size_t>(item.parent)];
    // If the parent has no submenu, the item is skipped, and so are its own children, because
    // their parent entry also stays null.
    if (!parent) continue;
    QString caption = QString::fromStdString(item.caption);
    // A single & would become a keyboard mnemonic in Qt; doubling it shows it literally, so "Docs
    // & Help" is displayed as written.
    caption.replace("&", "&&");
    if (item.submenu) {
      // A submenu item gets no command of its own; it only holds the items listed under it.
      submenus[i] = parent->addMenu(caption);
      submenus[i]->menuAction()->setObjectName(QString::fromStdString(item.name));
      continue;
    }
    QAction* action = parent->addAction(caption);
    action->setObjectName(QString::fromStdString(item.name));
    connect(action, &QAction::triggered, this, [this, menu, i] {
      selection_->Edit().SelectFolder(files_, FolderMenuPath(*menu, static_cast<int>(i)));
      selection_->Show();
    });
  }
}

void MainWindow::SetUnitsSetting(int listViewUnits) {
  QAction* items[] = {menus_->sizesMixed, menus_->sizesInBytes, menus_->sizesInKb, menus_->sizesInMb};
  // A value outside 0..3 leaves both the check marks and the model's unit unchanged.
  if (listViewUnits < 0 || listViewUnits > 3) return;  // no item selected, sizes stay mixed
  // For example, 3 checks sizesInMb and sets the model to MB.
  items[listViewUnits]->setChecked(true);
  model_->SetUnit(UnitOfSetting(listViewUnits));
}

void MainWindow::ToggleSearchBar() { listSearch_->ToggleSearchBar(); }

void MainWindow::ShowOpenDialog() {
  // While a job is busy the dialog does not open at all.
  if (state_.BusyFlag) return;
  QMimeDatabase types;
  // The types' descriptions where the system has one; ".bin" is mostly just "unknown".
  auto described = [&](const char* sample, const char* fallback) {
    // MatchExtension looks only at the name, so the sample file does not need to exist.
    const QMimeType type = types.mimeTypeForFile(sample, QMimeDatabase::MatchExtension);
    return type.isDefault() || type.comment().isEmpty() ? QString(fallback) : type.comment();
  };
  // The result holds two filter entries separated by ";;": one for *.exe and one for *-0.bin, each
  // named with the system's description or the fallback text.
  const QString filter = described("setup.exe", "Windows programs") + " (*.exe);;" +
                         described("setup-0.bin", "First parts of split installers") + " (*-0.bin)";
  const QString start = QString::fromStdString(StartFolder(settings_.custom.PrivateMode, settings_.LastOpenDir));
  // The timer runs only while the modal dialog call is open.
  openDialogTimer_->start();
  // The test hook replaces the real dialog whenever one has been set.
  const QString file = openDialog_ ? openDialog_(start, filter)
                                   : QFileDialog::getOpenFileName(this, QString(), start, filter);
  openDialogTimer_->stop();
  // Cancelling gives an empty string, and then nothing is opened.
  if (!file.isEmpty()) OpenFile(file.toStdString());
}

void MainWindow::OpenFile(const std::string& path) {
  // Run gets the PleaseWait refusal to use when it turns the request down.
  jobs_->Run([this, path] { pipeline_->OpenInstaller(path, OpenEntry::OpenDialog); }, Refusal::PleaseWait);
  // LastOpenDir is set whatever Run did; for example, /home/u/setup.exe stores /home/u/ with the
  // trailing slash.
  settings_.LastOpenDir = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
}

void MainWindow::DropFiles(const std::vector<std::string>& paths) {
  // While a job runs, the drop is handled directly instead of being passed to Run.
  if (jobs_->Running()) {
    // Handled as while busy, here: a search window opens, a file to open is refused.
    const bool wasBusy = state_.BusyFlag;
    // BusyFlag is forced on only for the length of HandleDrop, and the earlier value is put back
    // afterwards.
    state_.BusyFlag = true;
    pipeline_->HandleDrop(paths);
    state_.BusyFlag = wasBusy;
    return;
  }
  jobs_->Run([this, paths] { pipeline_->HandleDrop(paths); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // If this is not accepted, Qt delivers no drop to the window, so dropEvent never sees data that
  // has no URLs or drops that are switched off.
  if (dropsAccepted_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  // A drop with no local files is left unaccepted.
  if (paths.empty()) return;
  event->acceptProposedAction();
  // Opened after the drop returns, so the dragging program is not held up.
  QTimer::singleShot(0, this, [this, paths] { DropFiles(paths); });
}

// Handles Ctrl key presses coming from eventFilter; true means the key is used up and goes no
// further.
bool MainWindow::HandleShortcut(int key) {
  const MenuState s = CurrentMenuState();
  const bool inSearchBox = searchBox_->hasFocus();
  // Every rule is judged against one snapshot, together with whether the search box has the focus.
  auto allowed = [&](Shortcut shortcut, bool itemVisible = true) {
    return ShortcutAllowed(shortcut, s, inSearchBox, itemVisible);
  };
  switch (key) {
    case Qt::Key_F:
      // Ctrl+F is the only shortcut that toggles without consulting a rule.
      ToggleSearchBar();
      return true;
    case Qt::Key_O:
      if (!allowed(Shortcut::Open)) return false;
      // The modal dialog is opened after the key event has returned, not inside the event filter.
      QTimer::singleShot(0, this, &MainWindow::ShowOpenDialog);
      return true;
    case Qt::Key_L:
      if (!allowed(Shortcut::Log)) return false;
      ShowLog();
      return true;
    case Qt::Key_Q:
      if (!allowed(Shortcut::SelectionMode)) return false;
      ToggleSelectionMode();
      return true;
    case Qt::Key_A:
      if (!allowed(Shortcut::SelectAll)) return false;
      SelectAll();
      return true;
    case Qt::Key_QuoteLeft:
      if (!allowed(Shortcut::ViewInternal, menus_->viewEntryInternally->isVisible())) return false;
      QTimer::singleShot(0, this, [this] { views_->ViewSelectedEntry(); });
      return true;
    // Qt's digit keys are consecutive, so Ctrl+2, for example, checks viewEntryInEditor[1] and
    // opens editor 2.
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
      if (!allowed(Shortcut::ViewExternal,
                   menus_->viewEntryInEditor[static_cast<std::size_t>(key - Qt::Key_1)]->isVisible()))
        return false;
      entryActions_->ViewSelectedInEditor(key - Qt::Key_1 + 1);
      return true;
    case Qt::Key_I:
      if (!allowed(Shortcut::SetupInfo)) return false;
      windowCommands_->ShowSetupProperties();
      return true;
    case Qt::Key_E:
      if (!allowed(Shortcut::Extract)) return false;
      QTimer::singleShot(0, this, [this] { extraction_->Extract(); });
      return true;
    case Qt::Key_B:
      if (!allowed(Shortcut::NextBundled)) return false;
      listSearch_->SelectNextBundled(true);
      return true;
    case Qt::Key_N:
      if (!allowed(Shortcut::NextSelected)) return false;
      listSearch_->ShowNextSelected();
      return true;
    case Qt::Key_S:
      if (!allowed(Shortcut::ScriptNotepad)) return false;
      views_->ScriptInEditor();
      return true;
    case Qt::Key_D:
      if (!allowed(Shortcut::ScriptInternal)) return false;
      views_->ShowScript();
      return true;
    case Qt::Key_W:
      if (!allowed(Shortcut::ScriptAssociated)) return false;
      views_->ScriptInAssociatedProgram();
      return true;
    default: return false;
  }
}

// In selection mode a left click toggles its row as with Ctrl, while Shift keeps its range
// from the last clicked row; the view's own multi-selection would toggle on Shift too. The
// mouse goes to the selection here and the view only shows it.
bool MainWindow::SelectionModeMouse(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The list takes the focus as a normal click would, because the view itself never sees this
      // press.
      list_->setFocus(Qt::MouseFocusReason);
      // A press with any other button is still used up, so the view cannot change the selection.
      if (mouse->button() != Qt::LeftButton) return true;  // a right click keeps the selection
      const QModelIndex index = list_->indexAt(mouse->position().toPoint());
      // A click outside any row is used up as well, and the selection stays as it is.
      if (!index.isValid()) return true;
      const Qt::KeyboardModifiers mods = mouse->modifiers();
      // The final argument is fixed to true for every click in this mode.
      selection_->Edit().Click(static_cast<std::size_t>(index.row()), mods & Qt::ControlModifier,
                               mods & Qt::ShiftModifier, true);
      // NoUpdate moves the current row without touching the view's own selection, which Show then
      // rewrites.
      list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      selection_->Show();
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      // The press before it toggled the row already; the double click runs it.
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = list_->indexAt(mouse->position().toPoint());
      // The view never received the press, so the double-click signal is emitted here by hand.
      if (mouse->button() == Qt::LeftButton && index.isValid()) emit list_->doubleClicked(index);
      return true;
    }
    // Moves while the left button is held, and the left release, are used up so the view cannot
    // extend a selection by dragging.
    case QEvent::MouseMove: return (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) != 0;
    case QEvent::MouseButtonRelease: return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    default: return false;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A disabled list (a job runs) takes no clicks.
  if (selection_->ModeOn() && watched == list_->viewport() && list_->isEnabled() && SelectionModeMouse(event)) return true;
  // Returning false lets the close go ahead once the geometry has been saved.
  if (watched == logWindow_ && event->type() == QEvent::Close) {
    SaveLogGeometry();
    return false;
  }
  // However the log is first shown (the View menu, a message's Log button), it takes its
  // stored place before it reaches the screen.
  if (watched == logWindow_ && event->type() == QEvent::Show && !logPlaced_) {
    // Returning false lets the show continue, now at the restored position.
    RestoreLogGeometry();
    return false;
  }
  const bool press = event->type() == QEvent::KeyPress;
  // Past this point only key presses and releases on widgets are handled.
  if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Keys in other top-level windows, such as the log or a dialog, pass through untouched.
  if (widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!press) {
    // A release of Up or Down refreshes the panels, since the keyboard may have moved the
    // selection.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) UpdateSelectionPanels();
    return false;
  }
  // Commands act on the key press, as the desktop does, and once: the presses a held key
  // repeats go on to the control as usual. The window sees keys before its controls: a
  // shortcut it runs goes no further.
  if (key->isAutoRepeat()) return false;
  // The keypad bit is removed so a key from the number pad still passes the modifier tests below.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // Ctrl+Alt combinations pass to the control, and HandleShortcut's result decides whether a Ctrl
  // key goes any further.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return HandleShortcut(key->key());
  if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
    // F10 opens the toolbar's first drop-down menu, as it opens a menu bar elsewhere.
    QTimer::singleShot(0, menus_->fileButton, &QToolButton::showMenu);
    return true;
  }
  if (key->key() == Qt::Key_F9 && mods == Qt::NoModifier) {
    // While a job runs the list keeps the rows it shows.
    if (!state_.BusyFlag) menus_->folderTree->trigger();
    // F9 is used up even while a job runs, when it does nothing.
    return true;
  }
  // Backspace and Alt+Up go up a folder from the list or the tree (the search box keeps them).
  return folderTree_ && folderTree_->HandleKey(*key, widget);
}

void MainWindow::changeEvent(QEvent* event) {
  // The base class runs first, then a minimize or restore reapplies the on-top rule, and a palette
  // change recolours the menu icons.
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) ApplyChildWindowsOnTop();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    menus_->ApplyPaletteToIcons(palette());
}

}  // namespace tavrix::ui
