/*
 * Wires the context menu, the View menu's detections and a double-click on the list to jobs on
 * entries. Each single-entry command first passes through SingleRow, which stops on a busy window
 * or on a selection of other than one row. It then runs the matching single-entry function in a
 * job. The job gets a Context built when it runs and a Starter that sends the editors dialog and
 * the text view out as signals.
 */
#include "app/ui/entry_action_commands.h"

#include <QAction>
#include <QTableView>

#include "app/detection_commands.h"
#include "app/open_pipeline.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/list_selection.h"
#include "app/ui/main_menus.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "extract/ui/entry_properties_dialog.h"

namespace tavrix::ui {

EntryActionCommands::EntryActionCommands(WindowServices& services, const ExtractionCommands& extraction)
    : s_(services), extraction_(extraction) {
  MainMenus& m = s_.menus;
  connect(m.detectEncryptedFiles, &QAction::triggered, this, &EntryActionCommands::DetectEncryptedFiles);
  connect(m.detectBundledInstallers, &QAction::triggered, this, &EntryActionCommands::DetectBundledInstallers);
  connect(m.runEntry, &QAction::triggered, this, &EntryActionCommands::RunSelected);
  connect(m.tryToOpenEntry, &QAction::triggered, this, &EntryActionCommands::TryOpenSelected);
  connect(m.entryProperties, &QAction::triggered, this, &EntryActionCommands::ShowSelectedProperties);
  // Action index 0 to 2 maps to editor 1 to 3.
  for (int i = 0; i < 3; ++i) {
    connect(m.viewEntryInEditor[static_cast<std::size_t>(i)], &QAction::triggered, this,
            [this, i] { ViewSelectedInEditor(i + 1); });
  }
  // A double-click runs the entry, through the same guard as Run.
  connect(s_.list, &QAbstractItemView::doubleClicked, this, [this] { RunSelected(); });
}

EntryContext EntryActionCommands::Context() const {
  // Read when called, so a job sees the password box and the encrypted-files detail as they are
  // when it runs.
  return EntryContext{s_.open, s_.log, extraction_.Password(),
                      s_.pipeline.Details().hasEncryptedFiles};
}

ProgramStarter EntryActionCommands::Starter() {
  // A copy, so replacing two members does not change the desktop's own starter.
  ProgramStarter starter = s_.desktop.starter;
  starter.configureEditor = [this](int editor) { emit editorConfigurationRequested(editor); };
  starter.openAsText = [this](const std::string& path, const std::string& name) {
    emit textViewRequested(QString::fromStdString(path), QString::fromStdString(name));
    // Reports a start at once; the window's viewer handles the signal.
    return true;
  };
  return starter;
}

void EntryActionCommands::Beep() {
  if (s_.desktop.beep) s_.desktop.beep();
}

// Detections.

void EntryActionCommands::DetectEncryptedFiles() {
  // While the window is busy the command is ignored without a message.
  if (s_.open.state.BusyFlag) return;
  s_.jobs.Run([this] {
    EntryContext context = Context();
    if (tavrix::DetectEncryptedFiles(context, true).beep) Beep();
  });
}

void EntryActionCommands::DetectBundledInstallers() {
  if (s_.open.state.BusyFlag) return;
  s_.jobs.Run([this] {
    EntryContext context = Context();
    if (tavrix::DetectBundledInstallers(context).beep) Beep();
  });
}

// Single-file actions.

std::optional<std::size_t> EntryActionCommands::SingleRow(const char* severalKey) {
  // Busy gives nothing without a message; several rows get the message under severalKey from
  // OneEntrySelected.
  if (s_.open.state.BusyFlag) return std::nullopt;
  const std::vector<std::size_t> rows = s_.selection.Rows();
  if (!OneEntrySelected(s_.open, rows.size(), severalKey)) return std::nullopt;
  return rows.front();
}

void EntryActionCommands::RunSelected() {
  const auto row = SingleRow("Msg30");
  if (!row) return;
  s_.jobs.Run([this, row] {
    EntryContext context = Context();
    RunEntry(context, *row, Starter());
  });
}

void EntryActionCommands::TryOpenSelected() {
  const auto row = SingleRow("Msg33");
  if (!row) return;
  s_.jobs.Run([this, row] {
    EntryContext context = Context();
    // The frame is read when the job runs, for the new instance's -Pos:.
    const QRect frame = s_.window->frameGeometry();
    const WindowRect place{frame.left(), frame.top(), frame.width(), frame.height()};
    TryOpenEntry(context, *row, place, Starter(), s_.desktop.now);
  });
}

void EntryActionCommands::ViewSelectedInEditor(int editor) {
  const auto row = SingleRow("Msg33");
  if (!row) return;
  s_.jobs.Run([this, row, editor] {
    EntryContext context = Context();
    ViewEntryInEditor(context, *row, editor, Starter());
  });
}

std::optional<EntryCopy> EntryActionCommands::FetchSelected() {
  const auto row = SingleRow("Msg33");
  if (!row) return std::nullopt;
  std::optional<std::string> copy;
  // copy is read right after RunHere and holds a result only when the job has run by then.
  s_.jobs.RunHere([&] {
    EntryContext context = Context();
    copy = FetchEntry(context, *row);
  });
  if (!copy) return std::nullopt;
  // The name comes from the list, for the viewer's caption.
  return EntryCopy{*copy, std::string(s_.open.list.Name(*row))};
}

void EntryActionCommands::ShowSelectedProperties() {
  const auto row = SingleRow("Msg35");
  if (!row) return;
  s_.jobs.Run([this, row] {
    EntryContext context = Context();
    const std::optional<EntryFacts> facts = EntryProperties(context, *row);
    // No dialog is shown once the window is closing.
    if (!facts || s_.jobs.Closing()) return;
    auto* dialog = new EntryPropertiesDialog(*facts, s_.window);
    // Parented to the window and deleted when closed, so several may be open at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
}

}  // namespace tavrix::ui
