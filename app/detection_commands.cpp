/*
 * Runs the encrypted-file and bundled-installer detections over the listed entries inside an
 * EntryJobFrame, connecting the detection routines to the unpacker runner, the gauge and the log.
 * LoopHooks supplies the per-row hooks. Its Stop check pumps the event loop every 256 calls, and
 * the gauge moves every 256 rows and at the last row. Log text is shown live or, while the log
 * window is hidden, collected and flushed after the loop. Encrypted detection chooses between the
 * unpacker's listing and per-file test runs from its help text. Bundled detection checks free
 * space first, then extracts the candidates and reports the count or a wrong password.
 */
#include "app/detection_commands.h"

#include <fstream>

#include "contents/installer_identification.h"
#include "core/ascii_text.h"
#include "extract/bundled_detection.h"
#include "extract/encrypted_detection.h"
#include "platform/folders.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

namespace {

// Rows handled between two looks at the event loop: Stop is seen at once, and a long list
// is not slowed by the loop.
constexpr std::size_t kRowsPerPump = 256;

// Stop, progress and log between the entries.
struct LoopHooks {
  explicit LoopHooks(EntryContext& entryContext) : context(entryContext) {}
  EntryContext& context;
  std::size_t offset = 0;  // the gauge's position before the loop
  std::size_t calls = 0;
  std::vector<std::string> collected;  // log lines gathered while the log window is hidden

  DetectionHooks Make() {
    DetectionHooks hooks;
    OpenContext& c = context.open;
    hooks.stopRequested = [this, &c] {
      // Calls are counted, not rows: with kRowsPerPump at 256, events are processed on calls 256,
      // 512 and so on, so the first 255 checks pass without a pump.
      if (++calls % kRowsPerPump == 0) c.pump.ProcessPendingEvents();
      return c.state.StopFlag;
    };
    hooks.progress = [this, &c](std::size_t done) {
      // The last row always moves the gauge, so a list of 300 rows shows position 256 and then 300
      // (plus offset).
      if (done % kRowsPerPump == 0 || done == c.list.Count())
        c.progress.SetProgressPosition(static_cast<std::int64_t>(offset + done));
    };
    hooks.log = [this](const std::string& text) {
      std::vector<std::string> lines = SplitLines(text);
      if (context.log.IsShowing()) {
        context.log.AppendLines(lines);
        context.log.ScrollToEnd();
      } else {
        collected.insert(collected.end(), lines.begin(), lines.end());
      }
    };
    return hooks;
  }
  // The runs' output that was not shown live goes into the log at the end.
  void Flush() {
    if (!collected.empty()) context.log.AppendLines(collected);
  }
};

EncryptedTestInputs TestInputs(const OpenContext& c) {
  EncryptedTestInputs inputs;
  inputs.unpacker = c.state.UnpackerFileName;
  inputs.installer = c.state.LoadedInstaller;
  inputs.workFolder = c.state.WorkFolder;
  inputs.withEmbedded = c.settings.ProcessEmbeddedFiles;
  return inputs;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // True only when the stream took every write; a file that could not be opened also ends up false
  // here.
  return static_cast<bool>(out.flush());
}

}  // namespace

bool UnpackerListsEncrypted(EntryContext& context) {
  OpenContext& c = context.open;
  // The help text comes whatever the exit status says.
  const RunResult help = c.runner.RunUnpacker(c.state.UnpackerFileName);
  context.log.Clear();
  // The clear comes after the help run, so the detection that follows starts from an empty log.
  return ChooseEncryptedMethod(help.output) == EncryptedMethod::Listing;
}

DetectionOutcome DetectEncryptedFiles(EntryContext& context, bool manual) {
  DetectionOutcome outcome;
  OpenContext& c = context.open;
  // An empty list or a vanished installer returns before the frame exists, so BusyFlag and the
  // gauge stay untouched and outcome.ran stays false.
  if (c.list.Count() == 0 || !InstallerStillThere(c)) return outcome;

  EntryJobFrame frame(c, "MainSbt12");
  context.log.Clear();
  const bool listing = UnpackerListsEncrypted(context);
  // The gauge has one step per listed row, not per encrypted candidate.
  c.progress.SetProgressMax(static_cast<std::int64_t>(c.list.Count()));
  LoopHooks loop(context);
  const DetectionHooks hooks = loop.Make();

  EncryptedResult result;
  if (listing) {
    const RunCommand run = [&c](const std::string& command) {
      return c.runner.RunUnpacker(command);
    };
    result = DetectEncryptedByListing(c.list, TestInputs(c), run, hooks);
  } else {
    // The whole-installer run is logged and checked; the runs per file are quiet and end
    // at the first slice they would have to read.
    bool first = true;
    const RunCommand run = [&c, &first](const std::string& command) {
      if (first) {
        first = false;
        return c.runner.RunUnpacker(command);
      }
      return c.runner.RunUnpackerQuiet(command, true, false);
    };
    result = DetectEncryptedByTest(c.list, TestInputs(c), run, hooks);
    loop.Flush();
  }
  outcome.ran = result.ok;
  // StopFlag counts as well, so a Stop that the detection result did not report still marks the
  // outcome stopped.
  outcome.stopped = result.stopped || c.state.StopFlag;
  outcome.found = result.encrypted;
  outcome.beep = manual && result.ok && !outcome.stopped;
  return outcome;
}

DetectionOutcome DetectBundledInstallers(EntryContext& context) {
  DetectionOutcome outcome;
  OpenContext& c = context.open;
  if (c.list.Count() == 0) return outcome;
  const std::vector<std::size_t> candidates = BundledCandidates(c.list);
  // The free-space check happens only when the installer has no encrypted files; it compares the
  // work folder's free space with the candidates' total size.
  if (!context.hasEncryptedFiles) {
    const std::uint64_t needed = CandidateBytes(c.list, candidates);
    if (!EnoughFreeSpace(platform::FreeSpace(c.state.WorkFolder), needed)) {
      c.messages.MsgDlg(OkMessage(FillPattern(c.texts.Get(kNotEnoughSpace), {c.state.WorkFolder}), MsgKind::Error, c.texts));
      return outcome;
    }
  }
  if (!InstallerStillThere(c)) return outcome;

  EntryJobFrame frame(c, "MainSbt12");
  context.log.Clear();
  // There are two gauge steps per candidate. Without encrypted files the offset is the candidate
  // count, so with 10 candidates the max is 20 and the hooks report positions from 10 upward.
  c.progress.SetProgressMax(static_cast<std::int64_t>(2 * candidates.size()));
  LoopHooks loop(context);
  if (!context.hasEncryptedFiles) loop.offset = candidates.size();

  BundledInputs inputs;
  inputs.unpacker = c.state.UnpackerFileName;
  inputs.installer = c.state.LoadedInstaller;
  inputs.workFolder = c.state.WorkFolder;
  inputs.withEmbedded = c.settings.ProcessEmbeddedFiles;
  inputs.hasEncryptedFiles = context.hasEncryptedFiles;
  inputs.passwordEnabled = context.password.enabled;
  inputs.password = context.password.password;

  BundledHooks hooks;
  hooks.detection = loop.Make();
  hooks.writeFile = WriteFile;
  const std::int64_t bufferSize = c.settings.InnoDTCRBufferSize;
  hooks.isInstaller = [bufferSize](const std::string& path) { return IsInnoSetupInstaller(path, bufferSize); };
  // The callback captures frame and c by reference and is only valid while this function runs.
  // Elapsed time before the message is kept, less 100 ms when over 100: after 5000 ms the timer
  // restarts as if the job began 4900 ms ago.
  hooks.passwordNeeded = [&] {
    // The time the message is open does not count.
    c.progress.StopElapsedTimer();
    std::int64_t elapsed = c.clock.NowMilliseconds() - frame.StartTick();
    c.messages.MsgDlg(OkMessage(c.texts.Get(kEncryptedNeedPassword), MsgKind::Information, c.texts));
    if (elapsed > 100) elapsed -= 100;
    frame.RestartFrom(c.clock.NowMilliseconds() - elapsed);
  };

  bool first = true;
  // The first call is the normal logged run. Later runs are logged runs that switch the status to
  // MainSbt10 when there are no encrypted files, and quiet runs when there are.
  const RunCommand run = [&](const std::string& command) {
    if (first) {
      first = false;
      return c.runner.RunUnpacker(command);
    }
    if (!context.hasEncryptedFiles) {
      frame.Activity("MainSbt10");
      return c.runner.RunUnpacker(command, true);
    }
    return c.runner.RunUnpackerQuiet(command, false, false);
  };
  const BundledResult result = DetectBundled(c.list, inputs, run, hooks);
  loop.Flush();

  outcome.ran = result.ok;
  outcome.stopped = result.stopped || c.state.StopFlag;
  outcome.found = result.found;
  // BundledFound is only raised here, never cleared, so a find from an earlier run stays marked.
  if (result.found > 0) c.state.BundledFound = true;
  // A wrong password skips the count message and the beep. The Abort button, captioned Log, opens
  // the unpacker log.
  if (result.wrongPassword) {
    MessageRequest request;
    request.text = c.texts.Get(kWrongPassword) + c.texts.Get(kSeeUnpackerLog);
    request.kind = MsgKind::Error;
    request.buttons = MsgButton::Ok | MsgButton::Abort;  // Abort carries the Log caption
    request.captions = {c.texts.Get(kButtonOk), c.texts.Get(kButtonLog)};
    if (c.messages.MsgDlg(request) == MsgResult::Abort) context.log.Show();
    return outcome;
  }
  if (result.ok) {
    // BundledCountMessage picks the message key from the count, and the count also fills the
    // pattern's first placeholder.
    c.messages.MsgDlg(OkMessage(FillPattern(c.texts.Get(std::string(BundledCountMessage(result.found))),
                                            {std::to_string(result.found)}),
                                MsgKind::Information, c.texts));
    outcome.beep = true;
  }
  return outcome;
}

void DetectEncryptedAfterOpen(EntryContext& context, const DetailsWindowState& details) {
  if (!context.open.settings.AutodetectEncFiles || !details.hasEncryptedFiles) return;
  DetectEncryptedFiles(context, false);
}

}  // namespace tavrix
