/*
 * Builds the main window and connects it to the unpacking logic. The constructor runs in this
 * order: fill in the missing paths, wrap the message port, build widgets and timers, load
 * settings, create the ports, runner and open pipeline, apply the settings, then set up the
 * language, commands and controllers. ApplySettings pushes the loaded settings into the menus and
 * widgets, and ApplyTexts relabels everything for the current language. The destructor stops any
 * job before the models are detached from the file list.
 */
#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

#include "app/install_layout.h"
#include "app/unpacker_choice.h"
#include "app/ui/window_commands.h"
#include "core/file_exists.h"
#include "app/ui/main_menus.h"
#include "app/ui/program_icon.h"
#include "app/ui/progress_strip.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/drag_out_commands.h"
#include "app/ui/entry_action_commands.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/folder_tree_commands.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "app/ui/closing_messages.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/qt_progress_port.h"
#include "app/ui/status_bar.h"
#include "app/ui/taskbar_progress.h"
#include "contents/ui/file_list_model.h"
#include "contents/ui/file_row_delegate.h"
#include "contents/ui/folder_filter_model.h"
#include "contents/ui/folder_tree_model.h"
#include "contents/ui/list_search_bar.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/list_selection.h"
#include "core/message_owners.h"
#include "extract/ui/log_window.h"
#include "platform/folders.h"
#include "script/setup_values.h"
#include "settings/caption_rules.h"
#include "settings/interface_language.h"
#include "settings/languages_file.h"
#include "settings/web_links.h"
#include "settings/ui/language_menu.h"
#include "settings/ui/message_dialog.h"
#include "settings/ui/window_placement.h"
#include "unpacker/runner.h"

namespace tavrix::ui {

namespace {

QColor ToQColor(Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// Each empty field gets its default. A languagesPath of "-" skips the search and ends up empty,
// which means no languages file.
MainWindowSetup Completed(MainWindowSetup setup) {
  if (setup.programFolder.empty())
    setup.programFolder = HelperFolder(platform::ExecutableFolder(), kDefaultUnpackerName, FileExists);
  if (setup.settingsPath.empty()) setup.settingsPath = DefaultSettingsFilePath();
  if (setup.tempFolder.empty()) setup.tempFolder = platform::TempFolder();
  if (setup.languagesPath.empty()) setup.languagesPath = FindLanguagesFile(LanguageFolders());
  if (setup.languagesPath == "-") setup.languagesPath.clear();
  return setup;
}

// The window colour comes from the Base role, the list background, rather than from Window.
SystemColors HostColors() {
  const QPalette palette = QApplication::palette();
  auto rgb = [](const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; };
  SystemColors colors;
  colors.window = rgb(palette.color(QPalette::Base));
  colors.highlight = rgb(palette.color(QPalette::Highlight));
  colors.windowText = rgb(palette.color(QPalette::Text));
  return colors;
}

}  // namespace

MainWindow::MainWindow(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(Completed(std::move(setup))), settingsFile_(setup_.settingsPath) {
  setObjectName(kMainWindowName);
  setWindowTitle(kProgramTitle);  // the fixed caption until an installer is open
  // The program's windows take the application's icon unless they have their own.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ProgramIcon());
  setWindowIcon(QApplication::windowIcon());
  setAcceptDrops(true);
  state_.ProgramFolder = setup_.programFolder;

  // The message port is either supplied by the caller or owned here. It is then wrapped in
  // ClosingMessages, which shares closeRequested_, and everything built afterwards talks through
  // that wrapper.
  if (setup_.messages) {
    messages_ = setup_.messages;
  } else {
    ownMessages_ = std::make_unique<QtMessagePort>(texts_, this);
    messages_ = ownMessages_.get();
  }
  closingMessages_ = std::make_unique<ClosingMessages>(*messages_, closeRequested_);
  messages_ = closingMessages_.get();
  BuildWidgets();
  BuildTimers();
  LoadSettings();

  // The shared objects and the ports the logic talks through.
  pump_ = std::make_unique<QtPump>();
  events_ = std::make_unique<QtEventPort>();
  taskbar_ = std::make_unique<NullTaskbarProgress>();
  // When the progress port calls this callback, it stops the elapsed-time timer.
  progress_ = std::make_unique<QtProgressPort>(*status_, *strip_, *taskbar_, [this] { elapsedTimer_->stop(); });
  // The runner is built after LoadSettings because it keeps the code pages applied there.
  runner_ = std::make_unique<UnpackerRunner>(OpenRunnerEnvironment(state_, settings_), texts_,
                                             RunnerPorts{*messages_, *logWindow_, *progress_, *events_});
  openContext_ = std::make_unique<OpenContext>(OpenContext{state_, texts_, settings_, *runner_, *messages_,
                                                           *progress_, *pump_, clock_, *events_, files_, icons_,
                                                           recent_, *this});
  pipeline_ = std::make_unique<OpenPipeline>(*openContext_);
  ApplySettings();

  // Without the decompiler library the [Code] view stays off for good.
  decompilerMissing_ = !FileExists(state_.ProgramFolder + "libdisasm.so");
  // The [Code] items are disabled and unchecked, and the setting is overridden, so it cannot be
  // turned on from the menu.
  if (decompilerMissing_) {
    menus_->codeView->setEnabled(false);
    menus_->dumpCode->setEnabled(false);
    menus_->dumpCode->setChecked(false);
    settings_.DumpCodeSection = false;
  }
  // The help page is looked up in the program folder and the last language folder; ApplyTexts
  // picks the Contents caption from the result.
  helpAvailable_ = !FindHelpPage({state_.ProgramFolder, LanguageFolders().back()}).empty();

  // The language list and the Language submenu, built once.
  language_ = std::make_unique<InterfaceLanguage>(texts_, settingsFile_, setup_.languagesPath, *messages_);
  languageMenu_ = new LanguageMenu(menus_->languageMenu, language_->List(), language_->Available(),
                                   QString::fromStdString(texts_.Get("MainMmC36")), this);
  menus_->languageItem->setVisible(language_->Available());
  menus_->languageSeparator->setVisible(language_->Available());
  ConnectCommands();
  BuildControllers();
  // The filter watches events for the whole application and is removed in the destructor.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // A job still under way works on the window: it ends before anything of the window does.
  closeRequested_ = true;
  if (jobs_) jobs_->Unwind();
  qApp->removeEventFilter(this);
  // The models talk to the file list, a member that is gone before the children are.
  folderView_->setModel(nullptr);
  list_->setModel(nullptr);
  // The tree model and the proxy are deleted before model_, which the proxy is built on.
  delete treeModel_;
  delete filter_;
  delete model_;
}

bool MainWindow::JobRunning() const { return jobs_ && jobs_->Running(); }

void MainWindow::BuildWidgets() {
  menus_ = std::make_unique<MainMenus>(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The folder tree (hidden unless chosen) left of the list.
  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setObjectName("Splitter1");
  // Neither pane can be collapsed to nothing; the list takes any extra width and starts at 535
  // against the tree's 240.
  splitter_->setChildrenCollapsible(false);
  folderView_ = new QTreeView(splitter_);
  folderView_->setObjectName("FolderTree1");
  treeModel_ = new FolderTreeModel(files_, texts_, this);

  list_ = new QTableView(splitter_);
  list_->setObjectName("ListView1");
  model_ = new FileListModel(files_, icons_, this);
  filter_ = new FolderFilterModel(model_, this);
  AttachFileListView(list_, model_, filter_);
  delegate_ = new FileRowDelegate(list_);
  list_->setItemDelegate(delegate_);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  splitter_->addWidget(folderView_);
  splitter_->addWidget(list_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({240, 535});
  layout->addWidget(splitter_, 1);
  // Tab goes from the tree to the list and on; rows are chosen whole, so the list's own Tab
  // (from cell to cell) is of no use.
  list_->setTabKeyNavigation(false);
  QWidget::setTabOrder(folderView_, list_);

  // The selection counts rows of filter_, meaning the rows the view shows.
  selection_ = std::make_unique<ListSelection>(list_, filter_, files_);

  // The list-search bar; its commands are the list search's.
  searchBar_ = new ListSearchBar(central);
  searchBox_ = searchBar_->Box();
  // The bar starts hidden; ApplySettings shows it according to MainSearchVisible.
  searchBar_->hide();
  layout->addWidget(searchBar_);

  strip_ = new ProgressStrip(central);
  layout->addWidget(strip_);
  status_ = new MainStatusBar(central);
  layout->addWidget(status_);
  setCentralWidget(central);

  logWindow_ = new LogWindow(this);
  // Qt::Window makes the log a separate top-level window while it stays a child for ownership.
  logWindow_->setWindowFlag(Qt::Window);
  logWindow_->installEventFilter(this);
}

void MainWindow::BuildTimers() {
  auto make = [this](const char* name, int interval, bool singleShot) {
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
  };
  // Timer1 kept a standard dialog centred over the window; Qt centres dialogs over their
  // parent, so it only counts down and stops. (Timer2 and Timer4 are the extraction's.)
  openDialogTimer_ = make("Timer1", 50, true);
  elapsedTimer_ = make("Timer3", 1000, false);
  closeTimer_ = make("Timer5", 200, true);
  connect(elapsedTimer_, &QTimer::timeout, this, &MainWindow::TickElapsed);
  connect(closeTimer_, &QTimer::timeout, this, [this] { close(); });
}

void MainWindow::LoadSettings() {
  colors_ = HostColors();
  SettingsHost host;
  // Without a primary screen, the host keeps its default screen size.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    host.screenWidth = screen->geometry().width();
    host.screenHeight = screen->geometry().height();
  }
  host.colors = colors_;
  host.fileExists = [](const std::string& path) { return FileExists(path); };
  settings_ = LoadMainSettings(settingsFile_, host);
  ApplyCodePages(settings_.custom);  // before the runner is made: it keeps them
}

void MainWindow::ApplySettings() {
  const MainSettings& s = settings_;
  menus_->ApplyToolBarMode(s.custom.ToolBarDisplayMode, s.custom.ToolBarArrowVisible);
  // The saved geometry is placed so it stays inside the screen.
  PlaceInsideScreen(this, {s.MainLeft, s.MainTop, s.MainWidth, s.MainHeight});

  strip_->SetJobHeight(s.custom.GaugePanelHeight());
  strip_->gauge()->SetColors(ToQColor(s.custom.MainGaugeForeColor), ToQColor(s.custom.MainGaugeBackColor));
  FileRowColors rowColors;
  rowColors.encrypted = ToQColor(s.custom.MainEncFilesColor);
  rowColors.selectionMode = ToQColor(s.custom.MainSelModeColor);
  rowColors.bundledBackground = ToQColor(s.custom.MainBundInstColor);
  delegate_->SetColors(rowColors);

  // The first four columns take the saved widths in order.
  for (int i = 0; i < 4; ++i) list_->horizontalHeader()->resizeSection(i, s.ColumnWidths[static_cast<std::size_t>(i)]);
  list_->setShowGrid(s.ListViewGridlines);
  (s.ListViewGridlines ? menus_->showGridLines : menus_->hideGridLines)->setChecked(true);
  menus_->localeDates->setChecked(s.ListViewLocaleDates);
  model_->SetLocaleDates(s.ListViewLocaleDates);
  SetUnitsSetting(s.ListViewUnits);

  for (const std::string& path : s.RecentFiles) recent_.Add(path, true);
  recent_.AddHousekeeping();
  RecentFilesChanged(recent_);

  menus_->loadFolderNames->setChecked(s.LoadDirNames);
  menus_->processEmbeddedFiles->setChecked(s.ProcessEmbeddedFiles);
  menus_->dumpRegistry->setChecked(s.DumpRegSection);
  menus_->dumpCode->setChecked(s.DumpCodeSection);
  menus_->dumpIni->setChecked(s.DumpINISection);
  menus_->autodetectEncrypted->setChecked(s.AutodetectEncFiles);
  // A saved value outside 0 to 3 leaves no title item checked; the same holds for on-top values
  // outside 0 to 2.
  if (s.MainWindowTitle >= 0 && s.MainWindowTitle < 4) menus_->titleModes[static_cast<std::size_t>(s.MainWindowTitle)]->setChecked(true);
  // Any nonzero DefaultDnDBehavior picks the second item.
  menus_->dndModes[s.DefaultDnDBehavior ? 1 : 0]->setChecked(true);
  if (s.ChildWindowsOnTop >= 0 && s.ChildWindowsOnTop < 3) menus_->onTopModes[static_cast<std::size_t>(s.ChildWindowsOnTop)]->setChecked(true);
  // The mode is set to the opposite of the saved value so that the toggle flips it back: a saved
  // true is set to false and then toggled to true.
  selection_->SetModeOn(!s.SelectionMode);
  ToggleSelectionMode();  // the check mark, the row colours and the clicks alike
  searchBar_->setVisible(s.MainSearchVisible);
  searchBox_->setText(QString::fromStdString(s.MainSearchPhrase));

  // External file editors beyond the limit are not offered.
  const int editors = std::clamp(s.custom.ExtEditorsLimit, 0, 3);
  for (int i = 0; i < 3; ++i) {
    menus_->setUpFileEditor[static_cast<std::size_t>(i)]->setVisible(i < editors);
    menus_->viewEntryInEditor[static_cast<std::size_t>(i)]->setVisible(i < editors);
  }
  // The commands are gathered in the submenu only when cascading is chosen and at least one editor
  // is offered.
  menus_->GatherViewFileCommands(s.custom.CascadedExtEditors && editors > 0);
}

void MainWindow::ApplyTexts() {
  menus_->ApplyTexts(texts_);
  // The download caption depends on unpackerVersion_.
  menus_->downloadUnpacker->setText(QString::fromStdString(DownloadCommandCaption(texts_, unpackerVersion_)));
  // MainMmD1 is used when a help page was found; otherwise MainMmD2.
  menus_->helpContents->setText(QString::fromStdString(texts_.Get(helpAvailable_ ? "MainMmD1" : "MainMmD2")));
  languageMenu_->SetDefaultCaption(QString::fromStdString(texts_.Get("MainMmC36")));
  model_->SetColumnCaptions({QString::fromStdString(texts_.Get("MainClm1")), QString::fromStdString(texts_.Get("MainClm2")),
                             QString::fromStdString(texts_.Get("MainClm3")), QString::fromStdString(texts_.Get("MainClm4"))});
  // The labels change; the values after them stay.
  const char* labels[] = {"MainSbt1", "MainSbt2", "MainSbt3", "MainSbt4"};
  for (int i = 0; i < 4; ++i)
    status_->SetText(i, QString::fromStdString(RelabelPanel(status_->Text(i).toStdString(), texts_.Get(labels[i]))));
  // The Elapsed panel is relabelled only when it shows something; SetInitialStatus leaves it
  // empty.
  if (!status_->Text(StatusPanel::Elapsed).isEmpty())
    status_->SetText(StatusPanel::Elapsed, QString::fromStdString(RelabelPanel(
        status_->Text(StatusPanel::Elapsed).toStdString(), texts_.Get("MainSbt20"))));
  // The idle text is rewritten only while no job is busy, so a running job's activity text is left
  // as it is.
  if (!state_.BusyFlag)
    status_->SetText(StatusPanel::Activity, QString::fromStdString(texts_.Get("MainSbt5") + " " + texts_.Get("MainSbt6")));
  logWindow_->setWindowTitle(QString::fromStdString(texts_.Get("LogFrm")));
  listSearch_->ApplyTexts();
  // windowCommands_ is checked for null before it gets its texts.
  if (windowCommands_) windowCommands_->ApplyTexts();
}

void MainWindow::SetInitialStatus() {
  // The totals show a dash and the selection shows zero with a size formatted in mixed units; the
  // Elapsed panel is cleared.
  status_->SetText(StatusPanel::Files, QString::fromStdString(texts_.Get("MainSbt1") + " -"));
  status_->SetText(StatusPanel::Size, QString::fromStdString(texts_.Get("MainSbt2") + " -"));
  status_->SetText(StatusPanel::SelectedFiles, QString::fromStdString(texts_.Get("MainSbt3") + " 0"));
  status_->SetText(StatusPanel::SelectedSize, QString::fromStdString(texts_.Get("MainSbt4") + " " + FormatSize(0, SizeUnit::Mixed)));
  status_->SetText(StatusPanel::Activity, QString::fromStdString(texts_.Get("MainSbt5") + " " + texts_.Get("MainSbt6")));
  status_->SetText(StatusPanel::Elapsed, QString());
}

}  // namespace tavrix::ui
