/*
 * Lists one installer's files. It runs the unpacker's listing command, fills the shared FileList
 * inside one update bracket while reporting progress and pumping events, and builds the type and
 * folder menus unless the listing was stopped. It then writes the status bar totals. StopFlag and
 * BusyFlag in the shared state tell the rest of the program whether a listing is running and ask
 * it to stop.
 */
#include "contents/list_installer_files.h"

#include <cstdio>

#include "contents/file_list.h"
#include "contents/format_size.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"
#include "settings/language_texts.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// Window messages run every so many lines: often enough that Stop and repaints
// answer at once, rarely enough that a huge listing is not slowed by the event loop.
constexpr std::size_t kLinesPerPump = 256;

// Status bar panel indexes. Panels 0 to 3 hold the totals.
constexpr int kActivityPanel = 4;
constexpr int kElapsedPanel = 5;

template <typename F>
void Call(const F& hook, auto... arguments) {
  // Hooks that are not set are skipped.
  if (hook) hook(arguments...);
}

}  // namespace

std::string ElapsedText(std::int64_t milliseconds) {
  // Negative times count as zero, and hours do not wrap: 90061000 ms gives "25:01:01".
  const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

ListingResult ListInstallerFiles(const std::string& installerPath, ListingContext& context) {
  ListingResult result;
  const LanguageTexts& texts = context.texts;
  ProgressPort& progress = context.progress;
  auto activity = [&](const char* key) {
    progress.SetStatusText(kActivityPanel, texts.Get("MainSbt5") + " " + texts.Get(key));
  };

  const std::int64_t start = context.startTick ? *context.startTick : context.clock.NowMilliseconds();
  // Clears any earlier Stop so it cannot cancel this run.
  context.state.StopFlag = false;
  context.state.BusyFlag = true;
  activity("MainSbt7");

  std::string output;
  if (auto command = ListingCommand(context.state.UnpackerFileName, installerPath, context.processEmbeddedFiles)) {
    // With no command or no runner, output stays empty and the listing counts as failed.
    output = context.runUnpacker ? context.runUnpacker(*command) : std::string();
  }
  const std::string verdict(TrimControl(output));

  // The unpacker's whole trimmed output being "error" or "break" means failure, not a listing.
  if (!output.empty() && verdict != "error" && verdict != "break") {
    result.listed = true;
    activity("MainSbt8");
    context.icons.Clear();
    Call(context.hooks.clearTextViews);
    Call(context.hooks.enableList, false);
    Call(context.hooks.taskbarState, 2);
    Call(context.hooks.showProgressStrip, true);
    progress.SetProgressPosition(0);

    FileList& list = context.list;
    {
      // The list's listener gets one combined change when this block closes, not one per added
      // row.
      FileListUpdate bracket(list);
      list.Clear();
      bool maxSet = false;
      result.fill = FillFileList(output, list, context.icons, [&](std::size_t line, std::size_t lines) {
        if (!maxSet) {
          progress.SetProgressMax(static_cast<std::int64_t>(lines) - 1);
          maxSet = true;
        }
        if (line % kLinesPerPump != 0 && line + 1 != lines) return true;
        progress.SetProgressPosition(static_cast<std::int64_t>(line));
        progress.SetTaskbarProgress(static_cast<std::int64_t>(line), static_cast<std::int64_t>(lines) - 1);
        context.pump.ProcessPendingEvents();
        return !context.state.StopFlag;
      });
    }
    // Releases the unpacker's text, which can be large, before the menus are built.
    output.clear();
    output.shrink_to_fit();
    // A Stop pressed during the last pump sets the flag after the fill has already finished, so
    // both sources are checked.
    result.stopped = result.fill.stopped || context.state.StopFlag;
    activity("MainSbt17");
    result.detectBundledTag = result.fill.bundledCandidates ? 1 : 0;

    if (!result.stopped) {
      result.typeMenu = BuildTypeMenu(context.icons);
      // Views into the list's folder texts, valid while the list stays unchanged.
      std::vector<std::string_view> folders;
      folders.reserve(list.FolderCount());
      for (std::size_t i = 0; i < list.FolderCount(); ++i) folders.push_back(list.Folder(i));
      FolderMenuOptions options;
      options.perFolder = [&] { context.pump.ProcessPendingEvents(); };
      result.folderMenu = BuildFolderMenu(folders, options);
      result.menusBuilt = true;
      if (result.folderMenu.failed) {
        context.messages.MsgDlg(OkMessage(texts.Get("Msg29"), MsgKind::Error, texts));
      }
    }

    progress.SetStatusText(kElapsedPanel,
                           texts.Get("MainSbt20") + " " + ElapsedText(context.clock.NowMilliseconds() - start));
    Call(context.hooks.enableList, true);
    Call(context.hooks.focusList);
    progress.SetProgressPosition(0);
    Call(context.hooks.showProgressStrip, false);
    Call(context.hooks.taskbarState, 0);

    // The last two totals start at zero.
    result.totals = {texts.Get("MainSbt1") + " " + std::to_string(list.Count()),
                     texts.Get("MainSbt2") + " " + FormatSize(result.fill.totalBytes, SizeUnit::Mixed, list.DecimalSeparator()),
                     texts.Get("MainSbt3") + " 0",
                     texts.Get("MainSbt4") + " " + FormatSize(0, SizeUnit::Mixed, list.DecimalSeparator())};
    for (int panel = 0; panel < 4; ++panel) progress.SetStatusText(panel, result.totals[static_cast<std::size_t>(panel)]);
    result.enableExtract = !result.stopped;
  }

  // Runs whether or not the listing succeeded, so the busy state always ends.
  activity("MainSbt6");
  context.state.BusyFlag = false;
  progress.StopElapsedTimer();
  progress.SetStatusText(kElapsedPanel, "");
  return result;
}

}  // namespace tavrix
