// The entry commands: their setup in the main window, the detections and the single-file
// actions of the context menu.
#include "app/ui/entry_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include "app/detection_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/qt_progress_port.h"
#include "contents/ui/list_search_bar.h"
#include "extract/ui/entry_properties_dialog.h"
#include "platform/desktop_association.h"
#include "settings/message_text.h"

namespace tavrix::ui {

namespace {

// Local broken-down time for TryOpenEntry; localtime_r fills a struct the caller owns rather than
// shared storage.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The arguments from index from onwards, as QStrings: from 1 drops the program, from 0 keeps them
// all.
QStringList Arguments(const std::vector<std::string>& arguments, std::size_t from) {
  QStringList list;
  for (std::size_t i = from; i < arguments.size(); ++i) list << QString::fromStdString(arguments[i]);
  return list;
}

}  // namespace

EntryCommands::EntryCommands(Setup setup, QObject* parent) : QObject(parent), s_(std::move(setup)) {
  hooks_.starter.start = [](const std::vector<std::string>& arguments) {
    // The first element is the program; an empty list starts nothing and reports false.
    return !arguments.empty() && QProcess::startDetached(QString::fromStdString(arguments.front()), Arguments(arguments, 1));
  };
  hooks_.starter.openWithDesktop = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  hooks_.starter.hasAssociatedProgram = [](const std::string& path) {
    // The file's own type or any type it is a kind of (a script is text too).
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    // The file's own type goes first, then its ancestors. A type whose ancestors include
    // text/plain counts as associated when text/plain has a program.
    std::vector<std::string> types{type.name().toStdString()};
    for (const QString& ancestor : type.allAncestors()) types.push_back(ancestor.toStdString());
    return platform::HasAssociatedProgram(types, platform::DesktopFoldersFromEnvironment());
  };
  hooks_.starter.startNewInstance = [](const std::vector<std::string>& arguments) {
    // Every argument goes to the new instance of this executable, none skipped.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), Arguments(arguments, 0));
  };
  hooks_.starter.configureEditor = [this](int editor) { emit editorConfigurationRequested(editor); };
  hooks_.starter.openAsText = [this](const std::string& path, const std::string& name) {
    emit textViewRequested(QString::fromStdString(path), QString::fromStdString(name));
    // Always reports a start; the signal's receiver shows the view.
    return true;
  };
  hooks_.beep = [] { QApplication::beep(); };
  hooks_.password = [this] {
    // Until the Extract dialog hands over its box: enabled for encrypted installers, empty.
    return PasswordInput{s_.details().passwordRow.enabled, {}};
  };
  hooks_.now = LocalNow;

  ListSearchBar* bar = s_.bar;
  const MainSettings& settings = *s_.settings;
  // The search bar starts with the range, case and wrap options saved in the settings.
  bar->SetRange(settings.MainSearchRange);
  bar->CaseBox()->setChecked(settings.MainSearchCaseSensitive);
  bar->WrapBox()->setChecked(settings.MainSearchWrapAround);
  connect(bar, &ListSearchBar::typed, this, [this] { FindInFileList(false); });
  connect(bar, &ListSearchBar::findNextClicked, this, &EntryCommands::FindNext);
  // Closing toggles only a visible bar, since toggling a hidden one would show it.
  connect(bar, &ListSearchBar::closeRequested, this, [this] {
    if (s_.bar->isVisible()) ToggleSearchBar();
  });
  connect(bar, &ListSearchBar::rangeChosen, this, [this] {
    // The new range is saved, then the search runs again over it.
    s_.settings->MainSearchRange = s_.bar->Range();
    FindInFileList(false);
  });
  connect(bar, &ListSearchBar::caseToggled, this, [this](bool on) {
    // The setting follows the box, and focus returns to the search text.
    s_.settings->MainSearchCaseSensitive = on;
    if (s_.bar->isVisible()) s_.bar->FocusBox();
  });
  connect(bar, &ListSearchBar::wrapToggled, this, [this](bool on) {
    s_.settings->MainSearchWrapAround = on;
    if (s_.bar->isVisible()) s_.bar->FocusBox();
    // The selection is mirrored first, so WrapSwitched works on the current rows.
    MirrorSelection();
    search_.WrapSwitched(on, s_.context->list, mirror_);
  });
  // Selection changes in the view go to FollowSelection.
  connect(s_.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EntryCommands::FollowSelection);
  connect(s_.list, &QAbstractItemView::doubleClicked, this, [this] { RunSelected(); });
  // Mouse events on the list's viewport pass through this object's eventFilter first.
  s_.list->viewport()->installEventFilter(this);
}

EntryCommands::~EntryCommands() = default;

EntryContext EntryCommands::Entries() const {
  // Without a password hook this is an empty PasswordInput. Encrypted files count only when
  // detectEncryptedTag is 1.
  return EntryContext{*s_.context, *s_.log, hooks_.password ? hooks_.password() : PasswordInput{},
                      s_.details().detectEncryptedTag == 1};
}

void EntryCommands::Job(const std::function<void()>& job) {
  // Without runJob the job runs at once, before Job returns.
  if (s_.runJob) s_.runJob(job);
  else job();
}

void EntryCommands::Beep() {
  if (hooks_.beep) hooks_.beep();
}

std::vector<std::size_t> EntryCommands::SelectedRows() const {
  std::vector<std::size_t> rows;
  const std::size_t count = s_.context->list.Count();
  // Ranges may overlap, come in any order or reach past the list. Rows past Count are dropped, and
  // the rest are sorted and deduplicated: ranges 5-6 and 2-3 give 2, 3, 5, 6.
  for (const QItemSelectionRange& range : s_.list->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row)
      if (row >= 0 && static_cast<std::size_t>(row) < count) rows.push_back(static_cast<std::size_t>(row));
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::optional<std::size_t> EntryCommands::FirstSelected() const {
  std::optional<std::size_t> first;
  // The smallest top among the ranges, which may come in any order; nothing when no row is
  // selected.
  for (const QItemSelectionRange& range : s_.list->selectionModel()->selection()) {
    if (range.top() < 0) continue;
    const auto top = static_cast<std::size_t>(range.top());
    if (!first || top < *first) first = top;
  }
  return first;
}

// The view's ranges handed over at once: merged after one sort, counted once.
void EntryCommands::MirrorSelection() {
  const FileList& list = s_.context->list;
  // Reset to the list before the ranges are assigned.
  mirror_.Reset(list);
  const QItemSelection selection = s_.list->selectionModel()->selection();
  std::vector<RowRange> ranges;
  ranges.reserve(static_cast<std::size_t>(selection.size()));
  for (const QItemSelectionRange& range : selection) {
    // A range reaching past the list is skipped whole, not cut.
    if (range.top() < 0 || static_cast<std::size_t>(range.bottom()) >= list.Count()) continue;
    // Half-open ranges: view rows 2 to 4 become {2, 5}.
    ranges.push_back({static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()) + 1});
  }
  mirror_.Assign(std::move(ranges));
}

void EntryCommands::SelectOnly(std::size_t row) {
  const QModelIndex index = s_.list->model()->index(static_cast<int>(row), 0);
  // ClearAndSelect with Rows leaves only this whole row selected and makes it current; scrollTo
  // then brings it into view.
  s_.list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  s_.list->scrollTo(index);
}

// Detections.

void EntryCommands::DetectEncryptedFiles() {
  // While the window is busy the command is ignored without a message.
  if (s_.context->state.BusyFlag) return;
  Job([this] {
    EntryContext context = Entries();
    if (tavrix::DetectEncryptedFiles(context, true).beep) Beep();
  });
}

void EntryCommands::DetectBundledInstallers() {
  if (s_.context->state.BusyFlag) return;
  Job([this] {
    EntryContext context = Entries();
    if (tavrix::DetectBundledInstallers(context).beep) Beep();
  });
}

// Single-file actions.

std::optional<std::size_t> EntryCommands::SingleRow(const char* severalKey) {
  // Busy stops without a message; several rows are reported by OneEntrySelected under severalKey.
  if (s_.context->state.BusyFlag) return std::nullopt;
  const std::vector<std::size_t> rows = SelectedRows();
  if (!OneEntrySelected(*s_.context, rows.size(), severalKey)) return std::nullopt;
  return rows.front();
}

void EntryCommands::RunSelected() {
  const auto row = SingleRow("Msg30");
  if (!row) return;
  Job([this, row] {
    EntryContext context = Entries();
    RunEntry(context, *row, hooks_.starter);
  });
}

void EntryCommands::TryOpenSelected() {
  const auto row = SingleRow("Msg33");
  if (!row) return;
  Job([this, row] {
    EntryContext context = Entries();
    // The frame is read when the job runs and passed on for the new instance's -Pos:.
    const QRect frame = s_.window->frameGeometry();
    const WindowRect place{frame.left(), frame.top(), frame.width(), frame.height()};
    TryOpenEntry(context, *row, place, hooks_.starter, hooks_.now);
  });
}

void EntryCommands::ViewSelectedInEditor(int editor) {
  const auto row = SingleRow("Msg33");
  if (!row) return;
  Job([this, row, editor] {
    EntryContext context = Entries();
    ViewEntryInEditor(context, *row, editor, hooks_.starter);
  });
}

std::optional<EntryCopy> EntryCommands::FetchSelected() {
  const auto row = SingleRow("Msg33");
  if (!row) return std::nullopt;
  std::optional<std::string> copy;
  // copy is read right after Job and holds a result only when the job has run by then, as it has
  // without runJob.
  Job([&] {
    EntryContext context = Entries();
    copy = FetchEntry(context, *row);
  });
  if (!copy) return std::nullopt;
  // The name comes from the list, for the viewer's caption.
  return EntryCopy{*copy, std::string(s_.context->list.Name(*row))};
}

void EntryCommands::ShowSelectedProperties() {
  const auto row = SingleRow("Msg35");
  if (!row) return;
  std::optional<EntryFacts> facts;
  // facts is captured by reference and read after Job, as in FetchSelected.
  Job([this, row, &facts] {
    EntryContext context = Entries();
    facts = EntryProperties(context, *row);
  });
  // Nothing is shown when the properties could not be had; the reason was already shown.
  if (!facts) return;
  auto* dialog = new EntryPropertiesDialog(*facts, s_.window);
  // Parented to the window and deleted on close, so several may be open at once.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

// The main window's side: one call from ConnectCommands.

void MainWindow::ConnectEntryCommands() {
  // The context is built from the window's own members and held in entryContext_, so setup.context
  // points at it for as long as that member holds it.
  entryContext_ = std::make_unique<OpenContext>(OpenContext{state_, texts_, settings_, *runner_, *messages_,
                                                            *progress_, *pump_, clock_, *events_, files_, icons_,
                                                            recent_, *this});
  EntryCommands::Setup setup;
  setup.context = entryContext_.get();
  setup.log = &runner_->Log();
  setup.settings = &settings_;
  setup.window = this;
  setup.list = list_;
  setup.bar = searchBar_;
  // These read the window's values on each call, not once here.
  setup.details = [this] { return details_; };
  setup.selectionMode = [this] { return selectionMode_; };
  setup.defaultDragsFolders = [this] { return menus_->dndModes[1]->isChecked(); };
  // Jobs go through RunOpen.
  setup.runJob = [this](const std::function<void()>& job) { RunOpen(job); };
  entries_ = std::make_unique<EntryCommands>(setup, this);

  MainMenus& m = *menus_;
  connect(m.detectencryptedfiles1, &QAction::triggered, entries_.get(), &EntryCommands::DetectEncryptedFiles);
  connect(m.detectbundledinstallers1, &QAction::triggered, entries_.get(), &EntryCommands::DetectBundledInstallers);
  connect(m.run1, &QAction::triggered, entries_.get(), &EntryCommands::RunSelected);
  connect(m.rytoopen1, &QAction::triggered, entries_.get(), &EntryCommands::TryOpenSelected);
  connect(m.propertiesdlg1, &QAction::triggered, entries_.get(), &EntryCommands::ShowSelectedProperties);
  // Index i maps to editor i + 1.
  for (int i = 0; i < 3; ++i) {
    connect(m.viewfilenotepad[static_cast<std::size_t>(i)], &QAction::triggered, entries_.get(),
            [this, i] { entries_->ViewSelectedInEditor(i + 1); });
  }
}

}  // namespace tavrix::ui
