/*
 * Actions on one row of the installer listing: fetching it to the work folder, running it, opening
 * it in an editor, trying it as a bundled installer and reading its properties. FetchEntry is the
 * shared first step, and every action stops quietly when it yields nothing. Unpacker jobs run
 * inside an EntryJobFrame whose block closes before any result is shown to the user. Programs
 * start through the ProgramStarter callbacks; an empty start, openAsText, openWithDesktop or
 * startNewInstance callback counts as a failed start.
 */
#include "app/single_entry.h"

#include <algorithm>

#include "contents/installer_identification.h"
#include "extract/bundled_instance.h"
#include "extract/entry_actions.h"
#include "extract/entry_fetch.h"
#include "platform/folders.h"
#include "settings/external_editor_command.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

namespace {

void ShowMessage(OpenContext& c, std::string text, MsgKind kind) {
  c.messages.MsgDlg(OkMessage(std::move(text), kind, c.texts));
}

// Collects the unpacker, installer, work folder, embedded-files setting and password into one set
// of fetch inputs.
FetchInputs InputsOf(const EntryContext& context) {
  const OpenContext& c = context.open;
  FetchInputs inputs;
  inputs.unpacker = c.state.UnpackerFileName;
  inputs.installer = c.state.LoadedInstaller;
  inputs.workFolder = c.state.WorkFolder;
  inputs.withEmbedded = c.settings.ProcessEmbeddedFiles;
  inputs.passwordEnabled = context.password.enabled;
  inputs.password = context.password.password;
  return inputs;
}

// The folder that holds the work folders: a new instance's folder goes beside them.
std::string WorkArea(const std::string& workFolder) {
  // Trailing slashes are removed first: "/tmp/work/" gives "/tmp/", while "work" or "/" gives an
  // empty string.
  std::string area = workFolder;
  while (!area.empty() && area.back() == '/') area.pop_back();
  const std::size_t slash = area.rfind('/');
  return slash == std::string::npos ? std::string() : area.substr(0, slash + 1);
}

void OpenBundledInstance(EntryContext& context, std::size_t row, bool forced, const WindowRect& window,
                         const ProgramStarter& starter, const std::function<std::tm()>& now) {
  OpenContext& c = context.open;
  BundledInstance instance;
  {
    // The frame lives only inside this block, so it is gone before the outcome switch shows any
    // message.
    EntryJobFrame frame(c, "MainSbt9");
    // Every row's caption plus name is sorted, and the size of the row's file set becomes the
    // progress maximum.
    std::vector<std::string> sorted;
    sorted.reserve(c.list.Count());
    for (std::size_t i = 0; i < c.list.Count(); ++i)
      sorted.push_back(std::string(c.list.Caption(i)) + std::string(c.list.Name(i)));
    std::sort(sorted.begin(), sorted.end());
    const std::size_t files =
        BundledFileSet(sorted, std::string(c.list.Caption(row)) + std::string(c.list.Name(row))).size();
    c.progress.SetProgressMax(static_cast<std::int64_t>(files));
    // The taskbar state changes only when the set holds two or more files.
    if (files >= 2) c.window.SetTaskbarState(2);

    BundledInstanceInputs inputs;
    inputs.fetch = InputsOf(context);
    inputs.instanceBase = WorkArea(c.state.WorkFolder);
    inputs.window = window;
    inputs.forced = forced;
    inputs.now = now;
    // Each unpacker command first refreshes the "MainSbt10" activity text.
    const RunCommand run = [&](const std::string& command) {
      frame.Activity("MainSbt10");
      return c.runner.RunUnpacker(command, true);
    };
    instance = PrepareBundledInstance(c.list, row, inputs, run);
  }
  switch (instance.outcome) {
    case BundledInstanceOutcome::Start:
      // A missing startNewInstance callback is reported like a failed start.
      if (!starter.startNewInstance || !starter.startNewInstance(instance.arguments))
        ShowMessage(c, c.texts.Get(kCannotOpenFile), MsgKind::Error);
      break;
    case BundledInstanceOutcome::FolderFailed: ShowMessage(c, c.texts.Get(kCannotCreateTempFolder), MsgKind::Error); break;
    default: break;  // nothing to open, or the runner told the user
  }
}

// Msg32: the file has no program of its own; Yes hands it to the desktop all the same.
bool ConfirmWithoutAssociation(OpenContext& c) {
  MessageRequest ask;
  ask.text = c.texts.Get(kNoAssociatedProgram);
  ask.kind = MsgKind::Confirmation;
  ask.buttons = MsgButton::Yes | MsgButton::No;
  ask.captions = {c.texts.Get(kButtonYes), c.texts.Get(kButtonNo)};
  return c.messages.MsgDlg(ask) == MsgResult::Yes;
}

}  // namespace

bool OneEntrySelected(OpenContext& context, std::size_t selectedRows, const char* severalKey) {
  // Nothing selected returns false with no message; several rows show the severalKey text and also
  // return false.
  if (selectedRows == 0) return false;
  if (selectedRows == 1) return true;
  ShowMessage(context, context.texts.Get(severalKey), MsgKind::Information);
  return false;
}

std::optional<std::string> FetchEntry(EntryContext& context, std::size_t row) {
  OpenContext& c = context.open;
  // An out-of-range row, or a busy program, returns nothing without telling the user.
  if (row >= c.list.Count() || c.state.BusyFlag) return std::nullopt;
  FetchResult fetched;
  {
    EntryJobFrame frame(c, nullptr, false);
    const RunCommand run = [&](const std::string& command) {
      frame.Activity("MainSbt10");
      return c.runner.RunUnpacker(command);
    };
    fetched = FetchToWorkFolder(c.list.Caption(row), c.list.Name(row), c.list.Bytes(row), InputsOf(context), run);
  }
  switch (fetched.outcome) {
    case FetchOutcome::Ready:
      // A fresh copy is recorded in TemporaryFiles once, even when fetched again; a Reused copy is
      // not recorded here.
      if (std::find(c.state.TemporaryFiles.begin(), c.state.TemporaryFiles.end(), fetched.localCopy) ==
          c.state.TemporaryFiles.end())
        c.state.TemporaryFiles.push_back(fetched.localCopy);
      return fetched.localCopy;
    case FetchOutcome::Reused: return fetched.localCopy;
    case FetchOutcome::CopyInUse:
      ShowMessage(c, FillPattern(c.texts.Get(kFileInUse), {c.list.Name(row)}), MsgKind::Error);
      return std::nullopt;
    case FetchOutcome::NameRefused:
      // This message is fixed English text with the entry's listing path, not a language text.
      ShowMessage(c, "The name of this entry cannot be used for a file on this system:\n" + c.list.Path(row),
                  MsgKind::Error);
      return std::nullopt;
    default: return std::nullopt;  // the runner told the user, or Stop was pressed
  }
}

void RunEntry(EntryContext& context, std::size_t row, const ProgramStarter& starter) {
  OpenContext& c = context.open;
  const auto copy = FetchEntry(context, row);
  if (!copy) return;
  const RunPlan plan = PlanRun(*copy, c.settings.custom.WineLauncher);
  bool started = false;
  switch (plan.kind) {
    case RunKind::Direct:
    // Direct and Launcher plans both start plan.arguments.
    case RunKind::Launcher: started = starter.start && starter.start(plan.arguments); break;
    case RunKind::NoLauncher:
    // These return right after their own warning, skipping the cannot-open message.
    case RunKind::NoRunBit: ShowMessage(c, plan.message, MsgKind::Warning); return;
    case RunKind::OpenAssociated:
      // Without a hasAssociatedProgram callback no question is asked; a No to Msg32 ends the
      // action with no message.
      if (starter.hasAssociatedProgram && !starter.hasAssociatedProgram(*copy) && !ConfirmWithoutAssociation(c))
        return;
      started = starter.openWithDesktop && starter.openWithDesktop(*copy);
      break;
  }
  if (!started) ShowMessage(c, c.texts.Get(kCannotOpenFile), MsgKind::Error);
}

void ViewEntryInEditor(EntryContext& context, std::size_t row, int editor, const ProgramStarter& starter) {
  OpenContext& c = context.open;
  // editor is 1-based: 1 to 3 map to settings index 0 to 2, and any other value does nothing.
  if (editor < 1 || editor > 3) return;
  const auto index = static_cast<std::size_t>(editor - 1);
  const std::string& program = c.settings.editors.FileEditorPath[index];
  // An unassigned editor returns before the fetch, so nothing is taken from the installer; Yes
  // opens its configuration only when that callback exists.
  if (program.empty()) {
    MessageRequest ask;
    ask.text = c.texts.Get(kFileEditorNotAssigned);
    ask.kind = MsgKind::Confirmation;
    ask.buttons = MsgButton::Yes | MsgButton::No;
    ask.captions = {c.texts.Get(kButtonYes), c.texts.Get(kButtonNo)};
    if (c.messages.MsgDlg(ask) == MsgResult::Yes && starter.configureEditor) starter.configureEditor(editor);
    return;
  }
  const auto copy = FetchEntry(context, row);
  if (!copy) return;
  bool started = false;
  if (UsesDesktopTextEditor(program)) {
    // The desktop text editor also gets the entry's name from the listing.
    started = starter.openAsText && starter.openAsText(*copy, std::string(c.list.Name(row)));
  } else {
    const auto resolved = ResolveEditorProgram(program, platform::ProgramSearchPath());
    // A program not found on the search path gets its own error; the fetched copy stays in the
    // work folder.
    if (!resolved) {
      ShowMessage(c, c.texts.Get(kFileEditorMissing), MsgKind::Error);
      return;
    }
    started = starter.start && starter.start(EditorArguments(*resolved, c.settings.editors.FileEditorCmd[index], *copy));
  }
  if (!started) ShowMessage(c, c.texts.Get(kCannotOpenFile), MsgKind::Error);
}

void TryOpenEntry(EntryContext& context, std::size_t row, const WindowRect& window, const ProgramStarter& starter,
                  const std::function<std::tm()>& now) {
  OpenContext& c = context.open;
  const auto copy = FetchEntry(context, row);
  // The fetch comes before the TriesAsInstaller check, so a row that does not qualify is still
  // copied out.
  if (!copy || !TriesAsInstaller(c.list.Path(row))) return;
  const bool recognised = IsInnoSetupInstaller(*copy, c.settings.InnoDTCRBufferSize);
  // The recognition result and the ForceISLoad setting together pick one of four steps.
  switch (DecideTryOpen(recognised, c.settings.custom.ForceISLoad)) {
    case TryOpenStep::OpenUnforced:
      // A recognised installer is marked Bundled, BundledFound is set and it opens without
      // forcing.
      c.list.SetBundled(row, BundledState::Bundled);
      c.state.BundledFound = true;
      OpenBundledInstance(context, row, false, window, starter, now);
      return;
    case TryOpenStep::WarnAndMarkNo:
      c.list.SetBundled(row, BundledState::No);
      ShowMessage(c, c.texts.Get(kOpenedFileNotAnInstaller), MsgKind::Warning);
      return;
    case TryOpenStep::AskThenForce: {
      MessageRequest ask;
      ask.text = c.texts.Get(kOpenedFileNotAnInstaller);
      ask.kind = MsgKind::Warning;
      ask.buttons = MsgButton::Ok | MsgButton::Ignore;
      ask.captions = {c.texts.Get(kButtonOk), c.texts.Get(kButtonIgnore)};
      // Only Ignore goes on; any other answer returns with the row's bundled state unchanged.
      if (c.messages.MsgDlg(ask) != MsgResult::Ignore) return;
      c.list.SetBundled(row, BundledState::Candidate);
      OpenBundledInstance(context, row, true, window, starter, now);
      return;
    }
    case TryOpenStep::Force:
      c.list.SetBundled(row, BundledState::Candidate);
      OpenBundledInstance(context, row, true, window, starter, now);
      return;
  }
}

std::optional<EntryFacts> EntryProperties(EntryContext& context, std::size_t row) {
  OpenContext& c = context.open;
  const auto copy = FetchEntry(context, row);
  if (!copy) return std::nullopt;
  // The facts come from the local copy together with the listing's path and date text.
  return ReadEntryFacts(*copy, c.list.Path(row), c.list.DateText(row));
}

}  // namespace tavrix
