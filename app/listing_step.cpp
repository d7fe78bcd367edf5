#include "app/listing_step.h"

#include <cstdio>
#include <memory>

#include "app/open_context.h"
#include "contents/file_list.h"
#include "contents/format_size.h"
#include "contents/type_icon_index.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// Lines filled per pass of the event loop: small enough that Stop, repaints and the log
// answer at once, large enough that a huge listing is not slowed by the loop.
constexpr std::size_t kLinesPerSlice = 512;

// Fills the list in slices from the event loop, so the fill goes on while a menu or a
// dialog runs a loop of its own, and Stop ends it within one slice.
ListingFill FillInSlices(std::string_view output, OpenContext& context) {
  ProgressPort& progress = context.progress;
  const bool& stopFlag = context.state.StopFlag;
  ListingFiller filler(output, context.list, context.icons);
  const std::int64_t last = static_cast<std::int64_t>(filler.Lines()) - 1;
  progress.SetProgressMax(last);

  bool done = false;
  std::unique_ptr<EventPort::Watch> slices;
  auto slice = [&] {
    if (done) return;
    if (stopFlag) {
      filler.Stop();
      // Said at once, even while a menu's loop keeps the open from going on.
      progress.SetStatusText(StatusPanel::Activity, context.texts.Get("MainSbt5") + " " + context.texts.Get("MainSbt23"));
    }
    done = filler.Stopped() || !filler.Next(kLinesPerSlice);
    const auto position = static_cast<std::int64_t>(filler.LinesRead()) - 1;
    progress.SetProgressPosition(position);
    progress.SetTaskbarProgress(position, last);
    if (done) slices.reset();
  };
  slices = context.events.Every(0, slice);
  while (!done) {
    if (stopFlag) slice();
    else context.events.WaitForEvents();
  }
  return filler.Finish();
}

}  // namespace

std::string ElapsedText(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

ListingResult ListInstallerFiles(const std::string& installerPath, OpenContext& context, const RunCommand& run,
                                 std::optional<std::int64_t> startTick) {
  ListingResult result;
  const LanguageTexts& texts = context.texts;
  ProgressPort& progress = context.progress;
  OpenWindowPort& window = context.window;
  auto activity = [&](const char* key) {
    progress.SetStatusText(StatusPanel::Activity, texts.Get("MainSbt5") + " " + texts.Get(key));
  };

  const std::int64_t start = startTick ? *startTick : context.clock.NowMilliseconds();
  activity("MainSbt7");

  RunResult listing;
  if (auto command = ListingCommand(context.state.UnpackerFileName, installerPath, context.settings.ProcessEmbeddedFiles)) {
    if (run) listing = run(*command);
  }
  result.stopped = listing.Stopped();

  if (listing.Completed() && !listing.output.empty()) {
    result.listed = true;
    activity("MainSbt8");
    context.icons.Clear();
    window.ClearTextViews();
    window.EnableList(false);
    window.SetTaskbarState(2);
    window.ShowProgressStrip(true);
    progress.SetProgressPosition(0);

    FileList& list = context.list;
    {
      FileListUpdate bracket(list);
      list.Clear();
      result.fill = FillInSlices(listing.output, context);
    }
    listing.output.clear();
    listing.output.shrink_to_fit();
    if (result.fill.unsafeNames > 0) {
      // The unpacker's own warnings may be cut from the log's tail; this line says it all.
      const std::string count = std::to_string(result.fill.unsafeNames);
      context.runner.Log().AppendLines({FillPattern(texts.Get(kUnsafeNamesLeftOut), {count})});
    }
    result.stopped = result.fill.stopped || context.state.StopFlag;
    activity("MainSbt17");
    result.mayHoldBundled = result.fill.bundledCandidates;

    if (!result.stopped) {
      result.typeMenu = BuildTypeMenu(context.icons);
      std::vector<std::string_view> folders;
      folders.reserve(list.FolderCount());
      for (std::size_t i = 0; i < list.FolderCount(); ++i) folders.push_back(list.Folder(i));
      FolderMenuOptions options;
      options.perFolder = [&] { context.pump.ProcessPendingEvents(); };
      options.stopRequested = [&] { return context.state.StopFlag; };
      result.folderMenu = BuildFolderMenu(folders, options);
      // Stopped while the menus were built: the open ends as a stopped one, and the
      // incomplete menu is not shown.
      result.stopped = result.folderMenu.stopped;
      result.menusBuilt = !result.stopped;
      if (result.folderMenu.failed) {
        context.messages.MsgDlg(OkMessage(texts.Get(kCannotLoadFolderMenu), MsgKind::Error, texts));
      }
    }

    progress.SetStatusText(StatusPanel::Elapsed,
                           texts.Get("MainSbt20") + " " + ElapsedText(context.clock.NowMilliseconds() - start));
    progress.SetProgressPosition(0);
    window.ShowProgressStrip(false);
    window.SetTaskbarState(0);

    const char separator = list.DecimalSeparator();
    result.totals = {texts.Get("MainSbt1") + " " + std::to_string(list.Count()),
                     texts.Get("MainSbt2") + " " + FormatSize(result.fill.totalBytes, SizeUnit::Mixed, separator),
                     texts.Get("MainSbt3") + " 0",
                     texts.Get("MainSbt4") + " " + FormatSize(0, SizeUnit::Mixed, separator)};
    for (int panel = 0; panel < 4; ++panel) progress.SetStatusText(panel, result.totals[static_cast<std::size_t>(panel)]);
    result.enableExtract = !result.stopped;
  }

  // Whatever happened, the list is usable again: the previous one when nothing was listed.
  window.EnableList(true);
  window.FocusList();
  if (!result.stopped && result.fill.unsafeNames > 0) {
    progress.SetStatusText(StatusPanel::Activity,
                           texts.Get("MainSbt5") + " " +
                               FillPattern(texts.Get("MainSbt24"), {std::to_string(result.fill.unsafeNames)}));
  } else {
    activity(result.stopped ? "MainSbt23" : "MainSbt6");
  }
  progress.StopElapsedTimer();
  progress.SetStatusText(StatusPanel::Elapsed, "");
  return result;
}

}  // namespace tavrix
