/*
 * Tests the listing step on canned unpacker output. The fixture swaps the RunCommand hook for a
 * replay that records each command line and returns a fixed RunResult, while the real
 * ListInstallerFiles fills a FileList, the status panels and a ListingResult. Recorders stand in
 * for every port, so the tests can read back panel texts, the progress maximum, the timer stop and
 * whether the list was enabled again. Failed, stopped, refused and header-only runs are each
 * compared with what a normal run leaves behind, and ElapsedText is checked separately.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/listing_step.h"
#include "open_fixture.h"
#include "support/test_data.h"

using namespace tavrix;
using namespace tavrix::test;

namespace {

// Keeps the last text for each status panel along with the progress maximum and position, so
// assertions can read them after the step has run; taskbar progress is ignored.
class RecordingProgress : public ProgressPort {
 public:
  void SetStatusText(int panel, const std::string& text) override { panels[panel] = text; }
  void SetProgressMax(std::int64_t value) override { max = value; }
  void SetProgressPosition(std::int64_t value) override { position = value; }
  std::int64_t ProgressPosition() const override { return position; }
  std::int64_t ProgressMax() const override { return max; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override { timerStopped = true; }

  std::map<int, std::string> panels;
  std::int64_t max = 0, position = 0;
  bool timerStopped = false;
};

class ListInstallerFilesTest : public ::testing::Test {
 protected:
  ListInstallerFilesTest() {
    state.UnpackerFileName = "innounp.exe";
    texts.Set("MainSbt1", "Total files:");
    texts.Set("MainSbt2", "Total size:");
    texts.Set("MainSbt3", "Selected files:");
    texts.Set("MainSbt4", "Selected size:");
    texts.Set("MainSbt5", "Status:");
    texts.Set("MainSbt6", "ready");
    texts.Set("MainSbt23", "stopped");
    clock.now = 3'723'000;
  }

  // Runs the real listing step with a replay in place of the command hook. The lambda records each
  // command line and returns the same run whatever was asked, so a test sees both the exact
  // command text and how the step handles that run. The embedded flag is copied into the settings
  // on each call, so setting it before List is enough.
  ListingResult List(RunResult run, const std::string& installer = "/in/setup.exe") {
    settings.ProcessEmbeddedFiles = embedded;
    OpenContext context{state, texts, settings, runner, messages, progress, pump, clock, events, list, icons, recent, window};
    const RunCommand replay = [this, run](const std::string& command) {
      commands.push_back(command);
      return run;
    };
    return ListInstallerFiles(installer, context, replay);
  }
  // Shortcut for a run that completed with exit code 0 and the given text as its output.
  ListingResult List(std::string output, const std::string& installer = "/in/setup.exe") {
    return List(RunResult{RunOutcome::Completed, 0, std::move(output)}, installer);
  }

  AppState state;
  LanguageTexts texts;
  MainSettings settings;
  MessageRecorder messages;
  LogRecorder log;
  RecordingProgress progress;
  PumpRecorder pump;
  FixedClock clock;
  EventsRecorder events;
  UnpackerRunner runner{RunnerEnvironment{}, texts, {messages, log, progress, events}};
  FileList list;
  TypeIconIndex icons;
  RecentFiles recent;
  WindowRecorder window;
  bool embedded = false;
  std::vector<std::string> commands;
};

}  // namespace

TEST_F(ListInstallerFilesTest, ListsFilesAndReportsTotalsAndMenus) {
  const ListingResult result = List(ReadListing("normal"));
  ASSERT_TRUE(result.listed);
  // The step makes exactly one run, with the installer path in double quotes and without -m
  // because embedded files were not asked for.
  EXPECT_EQ(commands, (std::vector<std::string>{"innounp.exe -v -a \"/in/setup.exe\""}));
  EXPECT_EQ(list.Count(), 7u);
  EXPECT_EQ(result.totals[0], "Total files: 7");
  EXPECT_EQ(result.totals[1], "Total size: 2.63 MB");  // always mixed units
  EXPECT_EQ(result.totals[2], "Selected files: 0");
  EXPECT_EQ(result.totals[3], "Selected size: 0 B");
  // The total-files text goes to panel 0, and panel 4 gets the status prefix joined to the ready
  // text by a space.
  EXPECT_EQ(progress.panels[0], result.totals[0]);
  EXPECT_EQ(progress.panels[4], "Status: ready");
  EXPECT_EQ(progress.panels[5], "");
  EXPECT_EQ(progress.max, 10);
  EXPECT_TRUE(result.mayHoldBundled);
  EXPECT_TRUE(result.menusBuilt);
  EXPECT_EQ(result.typeMenu.size(), 6u);
  EXPECT_EQ(result.folderMenu.items.size(), 6u);  // {app} _b/_p, bin _b/_p, data, {tmp}
  EXPECT_TRUE(result.enableExtract);
  EXPECT_TRUE(progress.timerStopped);
  EXPECT_TRUE(window.listEnabled);
}

TEST_F(ListInstallerFilesTest, SaysHowManyUnsafeNamesWereLeftOutAndWhy) {
  const ListingResult result = List(ReadListing("unsafe_names"));
  ASSERT_TRUE(result.listed);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(log.contents, "4 files were left out of the list: the unpacker refused their names as unsafe (control "
                          "characters, \"..\" steps, absolute or network paths).\n");
  // The count from the log also reaches the status panel, taking the place of the ready text.
  EXPECT_EQ(progress.panels[4], "Status: 4 unsafe file names left out of the list (see the log)");

  // A clean listing afterwards adds nothing to the log and sets the status back to ready, so the
  // warning does not carry over.
  log.contents.clear();
  List(ReadListing("normal"));
  EXPECT_EQ(log.contents, "");
  EXPECT_EQ(progress.panels[4], "Status: ready");
}

TEST_F(ListInstallerFilesTest, AsksForEmbeddedFilesWhenTheOptionIsOn) {
  embedded = true;
  List(ReadListing("embedded"));
  // With ProcessEmbeddedFiles on, -m sits between -v and -a.
  EXPECT_EQ(commands, (std::vector<std::string>{"innounp.exe -v -m -a \"/in/setup.exe\""}));
  EXPECT_EQ(list.Count(), 6u);
}

struct FailedRun {
  const char* name;
  RunResult run;
  const char* status;
};

// Each FailedRun runs through the whole fixture; GetParam supplies the run to replay and the
// status the panel must end with.
class FailedListingTest : public ListInstallerFilesTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(FailedListingTest, KeepsThePreviousListUsable) {
  // A good listing and a column click come first, so the check on the first row shows the old list
  // survived in its sorted order.
  List(ReadListing("normal"));
  list.ClickColumn(ColumnSize);
  window.listEnabled = false;  // the script fetch disabled it
  const ListingResult result = List(GetParam().run);
  EXPECT_FALSE(result.listed);
  EXPECT_EQ(list.Count(), 7u);
  EXPECT_EQ(list.Name(0), "LICENSE");
  EXPECT_EQ(progress.panels[StatusPanel::Activity], GetParam().status);
  EXPECT_TRUE(window.listEnabled);
}

// Only a stop changes the status to the stopped text. An empty output, a run that never started
// and a run that failed with exit code 7 all leave it at ready. The lambda names each case after
// its name field.
INSTANTIATE_TEST_SUITE_P(
    Runs, FailedListingTest,
    ::testing::Values(FailedRun{"Empty", {RunOutcome::Completed, 0, ""}, "Status: ready"},
                      FailedRun{"NotStarted", {RunOutcome::Failed, 0, ""}, "Status: ready"},
                      FailedRun{"Failed", {RunOutcome::Failed, 7, "The source file is corrupted\n"}, "Status: ready"},
                      FailedRun{"Stopped", {RunOutcome::Stopped, 0, "; Version detected: 5500\n"}, "Status: stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListInstallerFilesTest, RefusesAnInstallerPathThatWouldBreakOutOfItsQuotes) {
  // The quote in this path would close the quoted argument and turn -d"/elsewhere into an option
  // of its own, so no command may be run at all.
  const ListingResult result = List(ReadListing("normal"), "/in/a\" -d\"/elsewhere");
  EXPECT_FALSE(result.listed);
  EXPECT_TRUE(commands.empty());
}

TEST_F(ListInstallerFilesTest, StopKeepsTheEntriesReadAndSkipsTheMenus) {
  std::string output = "; Version detected: 5500\n";
  // 3000 entry lines after the version header give the stop hook room to fire partway through the
  // fill.
  for (int i = 0; i < 3000; ++i) output += "        10  2015.03.01 10:20  {app}\\f" + std::to_string(i) + ".txt\n";
  // The hook runs before each wait and raises the stop flag once the list holds at least one
  // entry, so the count must end strictly between 0 and 3000.
  events.beforeWait = [this] {
    if (list.Count() > 0) state.StopFlag = true;
  };
  const ListingResult result = List(output);
  EXPECT_TRUE(result.listed);
  EXPECT_TRUE(result.stopped);
  EXPECT_GT(list.Count(), 0u);
  EXPECT_LT(list.Count(), 3000u);
  EXPECT_FALSE(result.menusBuilt);
  EXPECT_FALSE(result.enableExtract);
  // The totals count only the entries read before the stop.
  EXPECT_EQ(result.totals[0], "Total files: " + std::to_string(list.Count()));
  EXPECT_EQ(progress.panels[StatusPanel::Activity], "Status: stopped");
  EXPECT_TRUE(window.listEnabled);
}

TEST_F(ListInstallerFilesTest, HeadersOnlyGiveAnEmptyListThatCanStillBeExtracted) {
  // Version, column-header and rule lines only: the list stays empty, yet the run counts as
  // listed.
  const ListingResult result = List("; Version detected: 5500\nSize        Time              Filename\n-----\n");
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(result.totals[1], "Total size: 0 B");
  EXPECT_FALSE(result.mayHoldBundled);
  EXPECT_TRUE(result.enableExtract);
}

TEST(ElapsedText, ShowsHoursMinutesAndSeconds) {
  // 3'723'999 truncates to 3723 whole seconds, which is 1 h 2 min 3 s; a negative value shows as
  // all zeros.
  EXPECT_EQ(ElapsedText(3'723'999), "01:02:03");
  EXPECT_EQ(ElapsedText(-5), "00:00:00");
}
