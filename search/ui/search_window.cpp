/*
 * Builds the installer search window and handles its commands: adding files or folders, scanning,
 * clearing, opening an item, and the drag, drop, key and mouse input that leads to them. Folder
 * picks and drops go through AddDropped, which walks paths on a worker thread, and StartScan tests
 * the list's untested items the same way; file picks are filtered and added directly. busy_ blocks
 * each guarded command while a dialog or job runs. The worker only fills shared vectors under
 * mutex_, leaving list_ and model_ to the window thread. The hooks pass the chosen item to the
 * main window.
 */
#include "search/ui/search_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "search/folder_walk.h"
#include "search/search_scan.h"
#include "search/ui/search_list_model.h"
#include "settings/private_mode.h"

namespace tavrix::ui {

namespace {

// Looks up a language text by key; QString::fromStdString reads the std::string as UTF-8.
QString Text(const LanguageTexts& texts, const char* key) { return QString::fromStdString(texts.Get(key)); }

// The button is added through addWidget, and the QAction that owns it in the toolbar is handed
// back when asked for; a toolbar widget is shown or hidden through that action, which is why Start
// and Stop keep theirs.
QToolButton* ToolButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, QAction** holder = nullptr) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(QApplication::style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  QAction* action = bar->addWidget(button);
  if (holder) *holder = action;
  return button;
}

// The object name doubles as the item's first text until ApplyTexts replaces it.
QAction* Item(QMenu* menu, const char* name, bool checkable) {
  QAction* action = menu->addAction(name);
  action->setObjectName(name);
  action->setCheckable(checkable);
  return action;
}

// The error_code overload returns false instead of throwing for a missing or unreadable path,
// which AddDropped then treats as a file.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

// Only builds and labels the widgets; settings are read on the first ShowWindow, not here. texts_
// and settings_ are stored as references and must outlive the window.
InstallerSearchWindow::InstallerSearchWindow(const LanguageTexts& texts, const SettingsFile& settings,
                                             bool privateMode, std::int64_t bufferSize, SearchWindowHooks hooks,
                                             QWidget* parent)
    : QMainWindow(parent),
      texts_(texts),
      settings_(settings),
      privateMode_(privateMode),
      bufferSize_(bufferSize),
      hooks_(std::move(hooks)) {
  setObjectName("TForm5");
  setWindowFlag(Qt::Window);
  // dragEnterEvent further limits drops to times when the window is shown and idle.
  setAcceptDrops(true);
  BuildWidgets();
  ApplyTexts();
  UpdateTotal();
  UpdateInstallers();
}

// The worker lambdas capture this, so the destructor asks the walk or scan to end through stop_
// and waits for it before the members it writes to go away.
InstallerSearchWindow::~InstallerSearchWindow() {
  stop_ = true;
  if (worker_) worker_->wait();
}

void InstallerSearchWindow::BuildWidgets() {
  auto* bar = toolBar_ = new QToolBar(this);
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  addToolBar(bar);
  addButton_ = ToolButton(bar, "ToolButton1", QStyle::SP_FileDialogNewFolder);
  addMenu_ = new QMenu(this);
  addMenu_->setObjectName("PopupMenu1");
  addFiles_ = Item(addMenu_, "Files1", false);
  addFolders_ = Item(addMenu_, "Folders1", false);
  addButton_->setMenu(addMenu_);
  addButton_->setPopupMode(QToolButton::InstantPopup);
  startButton_ = ToolButton(bar, "ToolButton2", QStyle::SP_MediaPlay, &startAction_);
  stopButton_ = ToolButton(bar, "ToolButton3", QStyle::SP_MediaStop, &stopAction_);
  // Stop starts hidden: stopTimer_ puts it in Start's place only after 300 ms of an operation, and
  // EndOperation swaps them back, so short operations never show it.
  stopAction_->setVisible(false);
  clearButton_ = ToolButton(bar, "ToolButton4", QStyle::SP_DialogResetButton);
  optionsButton_ = ToolButton(bar, "ToolButton5", QStyle::SP_FileDialogDetailedView);
  optionsMenu_ = new QMenu(this);
  optionsMenu_->setObjectName("PopupMenu2");
  processAll_ = Item(optionsMenu_, "Processallfiles1", true);
  processSubfolders_ = Item(optionsMenu_, "Processsubfolders1", true);
  allowDuplicates_ = Item(optionsMenu_, "Allowduplicates1", true);
  // Shown only when the options menu opens with Shift held.
  allowDuplicates_->setVisible(false);
  optionsButton_->setMenu(optionsMenu_);
  optionsButton_->setPopupMode(QToolButton::InstantPopup);
  closeButton_ = ToolButton(bar, "ToolButton6", QStyle::SP_DialogCloseButton);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new QTreeView(central);
  view_->setObjectName("ListView1");
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setTextElideMode(Qt::ElideRight);
  // The model reads list_ by reference, so each change to list_ here is followed by one of its
  // notices: Reset, RowsAppended or RowsChanged.
  model_ = new SearchListModel(list_, this);
  view_->setModel(model_);
  view_->header()->setStretchLastSection(false);
  view_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  view_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  // The mark column keeps a fixed 33 pixels and the file column takes the rest; with no horizontal
  // scroll bar, long names are cut at the right.
  view_->header()->resizeSection(1, 33);
  view_->header()->setSectionsClickable(true);
  // The view gets key presses while mouse clicks land on its viewport, so eventFilter watches
  // both.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_, 1);
  progress_ = new QProgressBar(central);
  progress_->setObjectName("ProgressBar1");
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(8);
  progress_->hide();
  layout->addWidget(progress_);
  setCentralWidget(central);

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar1");
  // Panel 0 holds the file total and panel 1 the installer count, each with equal stretch.
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(status);
    panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
    status->addWidget(panels_[i], 1);
  }
  setStatusBar(status);

  stopTimer_ = new QTimer(this);
  stopTimer_->setObjectName("Timer1");
  stopTimer_->setSingleShot(true);
  stopTimer_->setInterval(300);
  connect(stopTimer_, &QTimer::timeout, this, [this] {
    // Does nothing once the operation is over.
    if (!busy_) return;
    startAction_->setVisible(false);
    stopAction_->setVisible(true);
  });
  drainTimer_ = new QTimer(this);
  // Repeats every 50 ms while a job runs, moving the worker's finds into the list through Drain.
  drainTimer_->setInterval(50);
  connect(drainTimer_, &QTimer::timeout, this, &InstallerSearchWindow::Drain);

  connect(addMenu_, &QMenu::aboutToShow, this, &InstallerSearchWindow::UpdateMenus);
  connect(optionsMenu_, &QMenu::aboutToShow, this, [this] {
    // Reads the modifiers held at the moment the menu opens.
    allowDuplicates_->setVisible(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    UpdateMenus();
  });
  // Dialogs open after the menu has closed.
  connect(addFiles_, &QAction::triggered, this, [this] { QTimer::singleShot(0, this, &InstallerSearchWindow::AddFiles); });
  connect(addFolders_, &QAction::triggered, this,
          [this] { QTimer::singleShot(0, this, &InstallerSearchWindow::AddFolders); });
  // Writes straight to the list, so the choice applies to adds made after it.
  connect(allowDuplicates_, &QAction::toggled, this, [this](bool on) { list_.allowDuplicates = on; });
  connect(startButton_, &QToolButton::clicked, this, &InstallerSearchWindow::StartScan);
  connect(stopButton_, &QToolButton::clicked, this, &InstallerSearchWindow::Stop);
  connect(clearButton_, &QToolButton::clicked, this, &InstallerSearchWindow::ClearList);
  connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);
  // Fires for a double-click on an item; one on empty space is handled in eventFilter.
  connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { OpenItem(index.row()); });
  connect(view_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (busy_) return;  // a running scan holds row numbers
    // Clicking the sorted column again flips its order and a new column starts ascending; since
    // sortColumn_ begins at -1, the first click on column 0 sorts ascending, the second
    // descending, and a click on column 1 then ascending.
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    model_->sort(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
}

// Public so captions can be set again after a language change; it labels buttons, menu items and
// column headers, then redraws both panels with the new labels.
void InstallerSearchWindow::ApplyTexts() {
  setWindowTitle(Text(texts_, "InnoRsrchFrm"));
  const std::pair<QToolButton*, const char*> buttons[] = {
      {addButton_, "InnoRsrchTbtn1"},   {startButton_, "InnoRsrchTbtn2"},   {stopButton_, "InnoRsrchTbtn3"},
      {clearButton_, "InnoRsrchTbtn4"}, {optionsButton_, "InnoRsrchTbtn5"}, {closeButton_, "InnoRsrchTbtn6"}};
  for (const auto& [button, key] : buttons) button->setText(Text(texts_, key));
  const std::pair<QAction*, const char*> items[] = {{addFiles_, "InnoRsrchPm1"},
                                                    {addFolders_, "InnoRsrchPm2"},
                                                    {processAll_, "InnoRsrchPm3"},
                                                    {processSubfolders_, "InnoRsrchPm4"},
                                                    {allowDuplicates_, "InnoRsrchPm5"}};
  for (const auto& [action, key] : items) action->setText(Text(texts_, key));
  model_->SetCaptions(Text(texts_, "InnoRsrchClm1"), Text(texts_, "InnoRsrchClm2"));
  UpdateTotal();
  UpdateInstallers();
  // The window is never so narrow that a toolbar button drops out of sight, Stop in
  // Start's place included.
  const int stopWider = std::max(0, stopButton_->sizeHint().width() - startButton_->sizeHint().width());
  setMinimumWidth(toolBar_->sizeHint().width() + stopWider);
}

// Any panel number other than 0 reads panel 1.
QString InstallerSearchWindow::PanelText(int panel) const { return panels_[panel == 0 ? 0 : 1]->text(); }

void InstallerSearchWindow::UpdateTotal() {
  // Before the first add, totalCounted_ is false and SearchPanelText gets no count; after it, the
  // list size is passed, zero included.
  const std::optional<std::int64_t> total =
      totalCounted_ ? std::optional(static_cast<std::int64_t>(list_.Items().size())) : std::nullopt;
  panels_[0]->setText(QString::fromStdString(SearchPanelText(texts_.Get("InnoRsrchSbt1"), total)));
}

void InstallerSearchWindow::UpdateInstallers() {
  // The installer count is left out only while the list is empty and no installer has been
  // counted.
  const bool none = list_.Items().empty() && list_.installersFound == 0;
  panels_[1]->setText(QString::fromStdString(
      SearchPanelText(texts_.Get("InnoRsrchSbt2"), none ? std::nullopt : std::optional(list_.installersFound))));
}

// Runs as a menu opens, so its items are disabled while busy_; a menu already open is not updated
// when busy_ changes.
void InstallerSearchWindow::UpdateMenus() {
  for (QAction* a : {addFiles_, addFolders_, processAll_, processSubfolders_, allowDuplicates_}) a->setEnabled(!busy_);
}

void InstallerSearchWindow::ShowWindow() {
  // Settings are read once, on the first show, and dropsAccepted_ is turned back on after
  // closeEvent cleared it.
  if (!settingsRead_) ReadSettings();
  dropsAccepted_ = true;
  show();
  raise();
  activateWindow();
  if (hooks_.shown) hooks_.shown();
}

void InstallerSearchWindow::AddFiles() {
  if (busy_) return;
  const bool all = processAll_->isChecked();
  // With Process all files checked, one filter for every file; otherwise two filters named by the
  // system's description of the .exe and .bin extensions, the sample names serving only to look
  // those up.
  QString filter = "(*.*)";
  if (!all) {
    QMimeDatabase types;
    filter = types.mimeTypeForFile("setup.exe", QMimeDatabase::MatchExtension).comment() + " (*.exe);;" +
             types.mimeTypeForFile("setup-0.bin", QMimeDatabase::MatchExtension).comment() + " (*-0.bin)";
  }
  const QString start = QString::fromStdString(StartFolder(privateMode_, lastDir2_.toStdString()));
  // A dialog set through SetFilesDialog takes the place of the standard one.
  const QStringList files = filesDialog_ ? filesDialog_(start, filter)
                                         : QFileDialog::getOpenFileNames(this, QString(), start, filter);
  if (files.isEmpty()) return;
  // Set even when every picked file is filtered out, so the total now shows a count.
  totalCounted_ = true;
  const std::size_t before = list_.Items().size();
  // Runs on the window thread without a worker, as there is no folder walk; each file is kept only
  // if IsSearchCandidate passes it.
  for (const QString& file : files)
    if (IsSearchCandidate(file.toStdString(), all)) list_.Add(file.toStdString());
  model_->RowsAppended(before);
  UpdateTotal();
  view_->setFocus();
  // The first file's folder, with a trailing slash, becomes the next start folder.
  lastDir2_ = QFileInfo(files.front()).absolutePath() + "/";
}

void InstallerSearchWindow::AddFolders() {
  if (busy_) return;
  busy_ = true;  // no second command while the folder dialog is open
  stop_ = false;
  const QString start = QString::fromStdString(StartFolder(privateMode_, lastDir1_.toStdString()));
  QString folder = folderDialog_ ? folderDialog_(start)
                                 : QFileDialog::getExistingDirectory(this, Text(texts_, "Msg72"), start);
  busy_ = false;
  totalCounted_ = true;  // even a cancelled choice shows the count
  if (folder.isEmpty()) {
    UpdateTotal();
    return;
  }
  // Stored and passed on with a trailing slash, the same form lastDir2_ uses.
  if (!folder.endsWith('/')) folder += '/';
  lastDir1_ = folder;
  // The walk itself runs on a worker through AddDropped.
  AddDropped({folder.toStdString()});
}

void InstallerSearchWindow::AddDropped(const std::vector<std::string>& paths) {
  // Returns at once while busy or with nothing to add.
  if (busy_ || paths.empty()) return;
  totalCounted_ = true;
  BeginOperation(true);
  // Read here on the window thread and copied into the job, so the worker never touches the menu
  // items.
  const FolderWalkOptions options{processSubfolders_->isChecked(), processAll_->isChecked()};
  // paths is captured by value because the job runs after this call returns.
  RunJob([this, paths, options] {
    // Each find is queued under mutex_; Drain moves it into the list on the window thread.
    auto found = [this](const std::string& path) {
      std::lock_guard<std::mutex> lock(mutex_);
      foundPaths_.push_back(path);
    };
    for (const std::string& path : paths) {
      // stop_ is checked between paths and handed to the walk, so Stop can end the job part way.
      if (stop_) return;
      if (IsFolder(path)) WalkSearchFolder(path, options, stop_, found);
      else if (IsSearchCandidate(path, options.processAllFiles)) found(path);
    }
  });
}

void InstallerSearchWindow::StartScan() {
  if (busy_ || list_.Items().empty()) return;
  BeginOperation(false);
  // Set after BeginOperation, which clears it; EndOperation uses it to recount installers.
  scanning_ = true;
  // One item gives a range of 1, not the empty range that draws a busy indicator.
  progress_->setRange(0, std::max(1, static_cast<int>(list_.Items().size()) - 1));
  progress_->setValue(0);
  // The untested items are captured when the scan starts; results are queued as an index and a
  // verdict for Drain to apply.
  RunJob([this, untested = list_.Untested()] {
    ScanSearchItems(untested, bufferSize_, stop_, [this](std::size_t index, bool installer) {
      std::lock_guard<std::mutex> lock(mutex_);
      results_.emplace_back(index, installer);
    });
  });
}

void InstallerSearchWindow::ClearList() {
  if (busy_) return;
  list_.Clear();
  model_->Reset();
  totalCounted_ = false;
  // Unlike an add, clearing puts a bare dash in both panels instead of going through
  // SearchPanelText.
  panels_[0]->setText(Text(texts_, "InnoRsrchSbt1") + " -");
  panels_[1]->setText(Text(texts_, "InnoRsrchSbt2") + " -");
}

void InstallerSearchWindow::OpenItem(int row) {
  // A row of -1 or past the end stands for empty space: Add Folders is queued to run after the
  // current event, unless busy.
  if (row < 0 || static_cast<std::size_t>(row) >= list_.Items().size()) {
    if (!busy_) QTimer::singleShot(0, this, &InstallerSearchWindow::AddFolders);
    return;
  }
  const auto index = static_cast<std::size_t>(row);
  // Without a mainBusy hook the main window counts as idle.
  const bool mainBusy = hooks_.mainBusy && hooks_.mainBusy();
  const SearchOpenAction action = OpenSearchItem(list_, index, mainBusy, bufferSize_);
  // The row and the installer panel are redrawn after OpenSearchItem, which is handed the list
  // itself.
  model_->RowChanged(index);
  UpdateInstallers();
  const std::string path = list_.Items()[index].FullPath();
  switch (action) {
    case SearchOpenAction::Beep:
      QApplication::beep();
      break;
    case SearchOpenAction::OpenInstaller:
      if (hooks_.openInstaller) hooks_.openInstaller(path);
      break;
    case SearchOpenAction::OpenUnrecognised:
      if (hooks_.openUnrecognised) hooks_.openUnrecognised(path);
      break;
  }
}

void InstallerSearchWindow::closeEvent(QCloseEvent* event) {
  // Asks a running job to stop without waiting for it; the destructor does the waiting. Drags are
  // then refused until the next ShowWindow.
  stop_ = true;
  dropsAccepted_ = false;
  SaveSettings();
  event->accept();
}

void InstallerSearchWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window like the close button.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool InstallerSearchWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double-click beside the items, with none selected, adds folders.
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Both must hold: the point misses every row and nothing is selected. Returning true keeps the
    // view from handling the click.
    if (!view_->indexAt(mouse->position().toPoint()).isValid() && !view_->selectionModel()->hasSelection()) {
      OpenItem(-1);
      return true;
    }
  }
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // A held-down Enter would open one installer after another.
      if (!key->isAutoRepeat()) {
        // The current row is opened if it is selected, else the first selected row, else -1, which
        // leads to Add Folders.
        const QModelIndex current = view_->currentIndex();
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        if (current.isValid() && view_->selectionModel()->isRowSelected(current.row(), {})) OpenItem(current.row());
        else OpenItem(rows.isEmpty() ? -1 : rows.front().row());
      }
      // The key is eaten even when repeated, so the view never acts on Enter itself.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void InstallerSearchWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Otherwise the drag is left unaccepted and no drop follows.
  if (dropsAccepted_ && !busy_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void InstallerSearchWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  // Deferred until the drop event has returned; AddDropped still ignores an empty list or a busy
  // window.
  QTimer::singleShot(0, this, [this, paths] { AddDropped(paths); });
}

}  // namespace tavrix::ui
