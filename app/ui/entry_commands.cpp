#include "app/ui/entry_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDrag>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include "app/detection_commands.h"
#include "app/drag_out_job.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/qt_progress_port.h"
#include "contents/ui/list_search_bar.h"
#include "extract/ui/drag_out_mime.h"
#include "extract/ui/entry_properties_dialog.h"
#include "settings/message_text.h"

namespace tavrix::ui {

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

DragResult ResultOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DragResult::Copy;
    case Qt::MoveAction: return DragResult::Move;
    case Qt::LinkAction: return DragResult::Link;
    default: return DragResult::Cancel;
  }
}

QStringList Arguments(const std::vector<std::string>& arguments, std::size_t from) {
  QStringList list;
  for (std::size_t i = from; i < arguments.size(); ++i) list << QString::fromStdString(arguments[i]);
  return list;
}

}  // namespace

EntryCommands::EntryCommands(Setup setup, QObject* parent) : QObject(parent), s_(std::move(setup)) {
  hooks_.starter.start = [](const std::vector<std::string>& arguments) {
    return !arguments.empty() && QProcess::startDetached(QString::fromStdString(arguments.front()), Arguments(arguments, 1));
  };
  hooks_.starter.openWithDesktop = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  hooks_.starter.startNewInstance = [](const std::vector<std::string>& arguments) {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), Arguments(arguments, 0));
  };
  hooks_.starter.configureEditor = [this](int editor) { emit editorConfigurationRequested(editor); };
  hooks_.beep = [] { QApplication::beep(); };
  hooks_.password = [this] {
    // Until the Extract dialog hands over its box: enabled for encrypted installers, empty.
    return PasswordInput{s_.details().passwordRow.enabled, {}};
  };
  hooks_.now = LocalNow;

  ListSearchBar* bar = s_.bar;
  const MainSettings& settings = *s_.settings;
  bar->SetRange(settings.MainSearchRange);
  bar->CaseBox()->setChecked(settings.MainSearchCaseSensitive);
  bar->WrapBox()->setChecked(settings.MainSearchWrapAround);
  connect(bar, &ListSearchBar::typed, this, [this] { FindInFileList(false); });
  connect(bar, &ListSearchBar::findNextClicked, this, &EntryCommands::FindNext);
  connect(bar, &ListSearchBar::closeRequested, this, [this] {
    if (s_.bar->isVisible()) ToggleSearchBar();
  });
  connect(bar, &ListSearchBar::rangeChosen, this, [this] {
    s_.settings->MainSearchRange = s_.bar->Range();
    FindInFileList(false);
  });
  connect(bar, &ListSearchBar::caseToggled, this, [this](bool on) {
    s_.settings->MainSearchCaseSensitive = on;
    if (s_.bar->isVisible()) s_.bar->FocusBox();
  });
  connect(bar, &ListSearchBar::wrapToggled, this, [this](bool on) {
    s_.settings->MainSearchWrapAround = on;
    if (s_.bar->isVisible()) s_.bar->FocusBox();
    MirrorSelection();
    search_.WrapSwitched(on, s_.context->list, mirror_);
  });
  connect(s_.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EntryCommands::FollowSelection);
  connect(s_.list, &QAbstractItemView::doubleClicked, this, [this] { RunSelected(); });
  s_.list->viewport()->installEventFilter(this);
}

EntryCommands::~EntryCommands() = default;

EntryContext EntryCommands::Entries() const {
  return EntryContext{*s_.context, *s_.log, hooks_.password ? hooks_.password() : PasswordInput{},
                      s_.details().detectEncryptedTag == 1};
}

void EntryCommands::Job(const std::function<void()>& job) {
  if (s_.runJob) s_.runJob(job);
  else job();
}

void EntryCommands::Beep() {
  if (hooks_.beep) hooks_.beep();
}

std::vector<std::size_t> EntryCommands::SelectedRows() const {
  std::vector<std::size_t> rows;
  const std::size_t count = s_.context->list.Count();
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
  for (const QItemSelectionRange& range : s_.list->selectionModel()->selection()) {
    if (range.top() < 0) continue;
    const auto top = static_cast<std::size_t>(range.top());
    if (!first || top < *first) first = top;
  }
  return first;
}

void EntryCommands::MirrorSelection() {
  const FileList& list = s_.context->list;
  mirror_.Reset(list);
  for (const QItemSelectionRange& range : s_.list->selectionModel()->selection()) {
    if (range.top() < 0 || static_cast<std::size_t>(range.bottom()) >= list.Count()) continue;
    mirror_.AddRange(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()));
  }
}

void EntryCommands::SelectOnly(std::size_t row) {
  const QModelIndex index = s_.list->model()->index(static_cast<int>(row), 0);
  s_.list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  s_.list->scrollTo(index);
}

// The search bar.

void EntryCommands::ToggleSearchBar() {
  if (s_.bar->isHidden()) {
    s_.bar->show();
    s_.bar->FocusBox();
  } else {
    s_.bar->hide();
    if (s_.list->isEnabled()) s_.list->setFocus();
  }
}

void EntryCommands::FindInFileList(bool next) {
  OpenContext& c = *s_.context;
  const std::string phrase = s_.bar->Box()->text().toStdString();
  mirror_.Reset(c.list);  // the search replaces the selection with its find
  const ListSearchResult result = search_.Find(c.list, mirror_, phrase, s_.bar->Options(), next, c.state.BusyFlag);
  if (result.colour) s_.bar->SetColour(*result.colour);
  if (result.searched) {
    applying_ = true;
    if (result.row) SelectOnly(*result.row);
    else s_.list->clearSelection();
    applying_ = false;
  }
  if (result.beep) Beep();
}

void EntryCommands::FindNext() {
  if (s_.bar->Box()->text().isEmpty()) {
    s_.bar->FocusBox();
    return;
  }
  OpenContext& c = *s_.context;
  if (c.state.BusyFlag) {
    c.messages.MsgDlg(OkMessage(c.texts.Get("Msg22"), MsgKind::Information, c.texts));
    return;
  }
  FindInFileList(true);
}

void EntryCommands::FollowSelection() {
  if (applying_ || s_.bar->isHidden() || s_.context->state.BusyFlag) return;
  if (const auto first = FirstSelected()) search_.SetNextRow(*first);
}

void EntryCommands::ApplyTexts() { s_.bar->ApplyTexts(s_.context->texts); }

void EntryCommands::ResetForNewInstaller() {
  s_.bar->SetColour(SearchBoxColour::Normal);
  search_.Reset();
  listTag_ = -1;
}

// Ctrl+B and Ctrl+N.

void EntryCommands::SelectNextBundled(bool beep) {
  MirrorSelection();
  const auto row = mirror_.SelectNextBundled(s_.context->list);
  if (row) {
    SelectOnly(*row);
    s_.list->setFocus();
    return;
  }
  s_.list->clearSelection();
  if (beep) Beep();
}

void EntryCommands::ShowNextSelected() {
  QTableView* view = s_.list;
  const int rows = view->model()->rowCount();
  const int top = view->rowAt(0);
  int bottom = view->rowAt(view->viewport()->height() - 1);
  if (bottom < 0) bottom = rows - 1;
  auto visible = [&](std::size_t row) {
    return top >= 0 && static_cast<int>(row) >= top && static_cast<int>(row) <= bottom;
  };
  if (listTag_ != -1) listTag_ = top;
  MirrorSelection();
  // Pages through the selected rows outside the view; after the last one, from the top.
  std::optional<std::size_t> found;
  std::optional<std::size_t> next =
      listTag_ < 0 ? mirror_.First() : mirror_.NextAfter(static_cast<std::size_t>(listTag_));
  while (next) {
    listTag_ = static_cast<int>(*next);
    if (!visible(*next)) {
      found = next;
      break;
    }
    next = mirror_.NextAfter(*next);
  }
  if (!found) {
    listTag_ = -1;
    Beep();
    return;
  }
  view->scrollTo(view->model()->index(static_cast<int>(*found), 0));
}

// Detections.

void EntryCommands::DetectEncryptedFiles() {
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

void EntryCommands::ShowSelectedProperties() {
  const auto row = SingleRow("Msg35");
  if (!row) return;
  std::optional<EntryFacts> facts;
  Job([this, row, &facts] {
    EntryContext context = Entries();
    facts = EntryProperties(context, *row);
  });
  if (!facts) return;
  auto* dialog = new EntryPropertiesDialog(*facts, s_.window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

// Drag-out.

void EntryCommands::StartDragOut(bool altHeld) {
  OpenContext& c = *s_.context;
  const std::vector<std::size_t> rows = SelectedRows();
  if (rows.empty() || c.state.BusyFlag) return;
  const bool folders = DragsFolders(altHeld, s_.defaultDragsFolders && s_.defaultDragsFolders());
  // A drop onto the program itself must not open anything.
  c.window.AcceptDrops(false);
  const DragOffer offer = OfferDragOut(c, rows, folders);
  QList<QUrl> urls;
  for (const std::string& path : offer.paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  auto* data = new DragOutMimeData(urls, [this, rows] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Job([this, &rows] {
      EntryContext context = Entries();
      ExtractForDrop(context, rows);
    });
    QApplication::restoreOverrideCursor();
  });
  Qt::DropAction action = Qt::IgnoreAction;
  if (hooks_.drag) {
    std::unique_ptr<QMimeData> owned(data);
    action = hooks_.drag(data);
  } else {
    auto* drag = new QDrag(s_.list);
    drag->setMimeData(data);
    action = drag->exec(Qt::MoveAction);
  }
  c.window.AcceptDrops(true);
  FinishDragOut(c, ResultOf(action));
}

bool EntryCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched != s_.list->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::KeyboardModifiers mods = mouse->modifiers();
      pressArmed_ = mouse->buttons() == Qt::LeftButton && (mods == Qt::NoModifier || mods == Qt::AltModifier) &&
                    !(s_.selectionMode && s_.selectionMode());
      pressAlt_ = mods == Qt::AltModifier;
      pressPosition_ = mouse->position().toPoint();
      // With dragging on, a press on a selected row keeps the selection until the release.
      s_.list->setDragEnabled(pressArmed_);
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressArmed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      if ((mouse->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance())
        return false;
      if (!s_.list->selectionModel()->hasSelection()) return false;
      pressArmed_ = false;
      StartDragOut(pressAlt_);
      return true;
    }
    case QEvent::MouseButtonRelease: pressArmed_ = false; return false;
    default: return false;
  }
}

// The main window's side: one call from ConnectCommands.

void MainWindow::ConnectEntryCommands() {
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
  setup.details = [this] { return details_; };
  setup.selectionMode = [this] { return selectionMode_; };
  setup.defaultDragsFolders = [this] { return menus_->dndModes[1]->isChecked(); };
  setup.runJob = [this](const std::function<void()>& job) { RunOpen(job); };
  entries_ = std::make_unique<EntryCommands>(setup, this);

  MainMenus& m = *menus_;
  connect(m.detectencryptedfiles1, &QAction::triggered, entries_.get(), &EntryCommands::DetectEncryptedFiles);
  connect(m.detectbundledinstallers1, &QAction::triggered, entries_.get(), &EntryCommands::DetectBundledInstallers);
  connect(m.run1, &QAction::triggered, entries_.get(), &EntryCommands::RunSelected);
  connect(m.rytoopen1, &QAction::triggered, entries_.get(), &EntryCommands::TryOpenSelected);
  connect(m.propertiesdlg1, &QAction::triggered, entries_.get(), &EntryCommands::ShowSelectedProperties);
  for (int i = 0; i < 3; ++i) {
    connect(m.viewfilenotepad[static_cast<std::size_t>(i)], &QAction::triggered, entries_.get(),
            [this, i] { entries_->ViewSelectedInEditor(i + 1); });
  }
}

}  // namespace tavrix::ui
