// The open pipeline end to end: the real runner and the stand-in unpacker on the samples.
#include <gmock/gmock.h>

#include "open_fixture.h"
#include "script/script_loader.h"

namespace tavrix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(OpenTest, FullOpenFillsListScriptDetailsAndRecentFiles) {
  const std::string demo = Sample("demo.exe");
  ASSERT_TRUE(Pipeline().OpenInstaller(demo, OpenEntry::OpenDialog));

  // On failure this prints the first message shown, since an empty message list is the pass
  // condition here.
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
  EXPECT_EQ(state.LoadedInstaller, demo);
  ASSERT_FALSE(state.Script.Lines.empty());
  EXPECT_THAT(state.Script.Lines.front(), HasSubstr(";InnoSetupVersion="));
  EXPECT_FALSE(std::filesystem::exists(state.WorkFolder + kScriptFileName));  // deleted once loaded

  ASSERT_GE(list.Count(), 7u);
  EXPECT_EQ(list.Caption(0), "{app}\\");
  EXPECT_EQ(list.Name(0), "DemoApp.exe");
  EXPECT_EQ(list.Bytes(0), 34u);
  EXPECT_EQ(list.DateText(0), "2015.09.30 05:32");

  ASSERT_TRUE(window.details);
  EXPECT_EQ(window.details->versionPanelText, "IS: 5.5.0");
  ASSERT_TRUE(window.listing);
  EXPECT_TRUE(window.listing->listed);
  EXPECT_TRUE(window.listing->enableExtract);
  // The total-files text must carry the same count the FileList holds.
  EXPECT_THAT(window.listing->totals[0], HasSubstr(std::to_string(list.Count())));
  EXPECT_TRUE(window.menus);

  EXPECT_THAT(recent.Paths(), ElementsAre(demo));
  EXPECT_TRUE(recent.HasHousekeeping());
  EXPECT_FALSE(state.BusyFlag);
  EXPECT_TRUE(window.dropsAccepted);
  EXPECT_TRUE(window.listEnabled);
  EXPECT_EQ(Status(4), Ready());
}

TEST_F(OpenTest, RecentFileOpenLeavesTheListAlone) {
  recent.Add("/elsewhere/a.exe", true);
  recent.AddHousekeeping();
  // OpenRecent loads the installer but does not add it to the recent files, unlike an open from
  // the dialog.
  Pipeline().OpenRecent(Sample("demo.exe"));
  EXPECT_EQ(state.LoadedInstaller, Sample("demo.exe"));
  EXPECT_THAT(recent.Paths(), ElementsAre("/elsewhere/a.exe"));
}

// --- Stop in every phase of the open ------------------------------------------------

enum class Phase { ScriptFetch, Details, ListingRun, ListFill };

struct StopCase {
  const char* name;
  Phase phase;
  bool opened;  // the script was fetched: the installer counts as loaded
  bool listed;  // the list was (partly) filled
};

class StopTest : public OpenTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  // Tells from the recorders which phase the open is in: the status text during the script fetch
  // and during the listing run, a loaded installer with no details yet for the details phase, and
  // a progress maximum above zero once the list fill has begun.
  bool InPhase(Phase phase) {
    const std::string activity = Status(StatusPanel::Activity);
    switch (phase) {
      case Phase::ScriptFetch: return activity == texts.Get("MainSbt5") + " " + texts.Get("MainSbt13");
      case Phase::Details: return !state.LoadedInstaller.empty() && !window.details;
      case Phase::ListingRun: return activity == texts.Get("MainSbt5") + " " + texts.Get("MainSbt7");
      case Phase::ListFill: return progress.max > 0;
    }
    return false;
  }
};

TEST_P(StopTest, EndsTheOpenAndSaysSo) {
  const StopCase& c = GetParam();
  // The hook runs before each wait in the pipeline and raises the stop flag only when the chosen
  // phase is reached, so each case stops at a different point.
  events.beforeWait = [&] {
    if (InPhase(c.phase)) state.StopFlag = true;
  };
  // The open returns true only when the script was fetched before the stop, as each case's opened
  // field says.
  EXPECT_EQ(Pipeline().OpenInstaller(Sample("demo.exe"), OpenEntry::OpenDialog), c.opened);
  // Whatever the phase, the status ends on the stopped text, the elapsed panel is blank and no
  // message box appears.
  EXPECT_EQ(Status(StatusPanel::Activity), texts.Get("MainSbt5") + " " + texts.Get("MainSbt23"));
  EXPECT_EQ(Status(StatusPanel::Elapsed), "");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(state.BusyFlag);
  EXPECT_TRUE(window.listEnabled);
  EXPECT_TRUE(window.dropsAccepted);
  // A stop before the listing run leaves window.listing unset. From the listing run on, the result
  // is marked stopped and neither the menus nor extract are enabled.
  if (c.phase == Phase::ScriptFetch || c.phase == Phase::Details) {
    EXPECT_FALSE(window.listing);  // the listing never ran
  } else {
    ASSERT_TRUE(window.listing);
    EXPECT_TRUE(window.listing->stopped);
    EXPECT_EQ(window.listing->listed, c.listed);
    EXPECT_FALSE(window.listing->menusBuilt);
    EXPECT_FALSE(window.listing->enableExtract);
  }
}

// Only the ListFill case gets entries into the list before the stop, so it alone counts as listed.
INSTANTIATE_TEST_SUITE_P(Phases, StopTest,
                         ::testing::Values(StopCase{"ScriptFetch", Phase::ScriptFetch, false, false},
                                           StopCase{"Details", Phase::Details, true, false},
                                           StopCase{"ListingRun", Phase::ListingRun, true, false},
                                           StopCase{"ListFill", Phase::ListFill, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the identification gate ---------------------------------------------------------

struct GateCase {
  // Where the open came from; at StartUp the warning also offers Exit.
  OpenEntry entry;
  // The ForceISLoad setting; 1 adds Ignore to the warning.
  int forceISLoad;
  // The MsgButton bits the warning must carry.
  unsigned buttons;
  // The button captions, in the order expected.
  std::vector<std::string> captions;
};

class GateTest : public OpenTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, NonInstallerIsRefusedWithTheEntryPointsButtons) {
  const GateCase& c = GetParam();
  // A file with an installer-like name but plain text as content, which the identification gate
  // must refuse.
  settings.custom.ForceISLoad = c.forceISLoad;
  const std::string path = WriteFile("plain.exe", "just text, no installer");
  EXPECT_FALSE(Pipeline().OpenInstaller(path, c.entry));

  ASSERT_EQ(messages.shown.size(), 1u);
  const MessageRequest& warning = messages.shown.front();
  EXPECT_EQ(warning.text, texts.Get("Msg48"));
  EXPECT_EQ(warning.kind, MsgKind::Warning);
  EXPECT_EQ(warning.buttons, c.buttons);
  EXPECT_EQ(warning.captions, c.captions);
  EXPECT_TRUE(state.LoadedInstaller.empty());
  EXPECT_TRUE(recent.Items().empty());
  EXPECT_FALSE(state.BusyFlag);
  EXPECT_EQ(window.closeRequests, 0);  // OK never closes
}

using namespace MsgButton;
// StartUp adds Abort with the caption Exit, and ForceISLoad 1 adds Ignore. The values 7 and -1 are
// out of range and act as 0. Setting 2 is left to ForcedOpenTest because it passes without a
// warning.
INSTANTIATE_TEST_SUITE_P(
    EntryAndSetting, GateTest,
    ::testing::Values(GateCase{OpenEntry::StartUp, 0, Ok | Abort, {"OK", "Exit"}},
                      GateCase{OpenEntry::StartUp, 1, Ok | Abort | Ignore, {"OK", "Exit", "Ignore"}},
                      GateCase{OpenEntry::OpenDialog, 0, Ok, {"OK"}},
                      GateCase{OpenEntry::OpenDialog, 1, Ok | Ignore, {"OK", "Ignore"}},
                      GateCase{OpenEntry::Drop, 1, Ok | Ignore, {"OK", "Ignore"}},
                      GateCase{OpenEntry::RecentFile, 0, Ok, {"OK"}},
                      GateCase{OpenEntry::OpenDialog, 7, Ok, {"OK"}},     // out of range: 0
                      GateCase{OpenEntry::StartUp, -1, Ok | Abort, {"OK", "Exit"}}));

// A missing path or a folder is never called "not an installer", whichever way the open
// comes and whatever the gate's setting: the message says what the path is.
TEST_F(OpenTest, MissingFileOrFolderIsSaidToBeSo) {
  // The folder gets an installer name, so only its being a folder can cause the error.
  std::filesystem::create_directories(scratch + "folder.exe");
  struct Case {
    const char* path;
    const char* key;
  };
  for (const Case& c : {Case{"missing.exe", "Msg70"}, Case{"folder.exe", "Msg76"}}) {
    // Every gate setting and both force values must give the same single error, so neither may
    // change which message appears.
    for (const int forceISLoad : {0, 1, 2}) {
      for (const bool force : {false, true}) {
        SCOPED_TRACE(std::string(c.path) + " ForceISLoad " + std::to_string(forceISLoad) + (force ? " forced" : ""));
        settings.custom.ForceISLoad = forceISLoad;
        // The recorder keeps messages across iterations, so it is cleared to count exactly one per
        // open.
        messages.shown.clear();
        const std::string path = scratch + c.path;
        EXPECT_FALSE(Pipeline().OpenInstaller(path, OpenEntry::OpenDialog, force));
        ASSERT_EQ(messages.shown.size(), 1u) << ::testing::PrintToString(messages.Texts());
        // FillPattern puts the path into the pattern stored under that key.
        EXPECT_EQ(messages.shown[0].text, FillPattern(texts.Get(c.key), {path}));
        EXPECT_EQ(messages.shown[0].kind, MsgKind::Error);
        EXPECT_FALSE(state.BusyFlag);
      }
    }
  }
}

TEST_F(OpenTest, ExitAtStartUpClosesThroughTheWindow) {
  // Abort is the button captioned Exit at start-up; answering with it must produce exactly one
  // close request to the window.
  messages.answers = {MsgResult::Abort};
  EXPECT_FALSE(Pipeline().OpenInstaller(WriteFile("plain.exe", "text"), OpenEntry::StartUp));
  EXPECT_EQ(window.closeRequests, 1);
  EXPECT_FALSE(state.BusyFlag);
}

// Ignore, ForceISLoad 2 and "-ForceLoad" all pass the file to the unpacker with the
// installer for diagnosis: the runner's failure then says it is not an installer. The
// installer opened before stays loaded.
struct ForcedCase {
  const char* name;
  int forceISLoad;
  // Set for the -ForceLoad route, which shows no warning.
  bool force;
  // Answers the message recorder hands out in order.
  std::vector<int> answers;
  std::size_t warnings;  // Msg48 shown first
};

class ForcedOpenTest : public OpenTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedOpenTest, UnpackerNamesTheFileAsNoInstaller) {
  const ForcedCase& c = GetParam();
  // A real installer is opened first, so the test can show that a failed forced open keeps it
  // loaded and leaves the list unchanged.
  ASSERT_TRUE(Pipeline().OpenInstaller(Sample("demo.exe"), OpenEntry::OpenDialog));
  const std::size_t listed = list.Count();
  settings.custom.ForceISLoad = c.forceISLoad;
  messages.answers = c.answers;

  EXPECT_FALSE(Pipeline().OpenInstaller(WriteFile("plain.exe", "just text"), OpenEntry::OpenDialog, c.force));

  // Any Msg48 warning comes first, followed by exactly one error whose text contains Msg46.
  ASSERT_EQ(messages.shown.size(), c.warnings + 1) << ::testing::PrintToString(messages.Texts());
  EXPECT_THAT(messages.shown.back().text, HasSubstr(texts.Get("Msg46")));
  EXPECT_EQ(state.LoadedInstaller, Sample("demo.exe"));
  EXPECT_EQ(list.Count(), listed);
  EXPECT_EQ(Status(4), Ready());
  EXPECT_EQ(Status(5), "");
  EXPECT_FALSE(state.BusyFlag);
}

// Ignore answers a shown warning, while setting 2 and the force flag pass without one.
INSTANTIATE_TEST_SUITE_P(Ways, ForcedOpenTest,
                         ::testing::Values(ForcedCase{"Ignore", 1, false, {MsgResult::Ignore}, 1},
                                           ForcedCase{"Setting2", 2, false, {}, 0},
                                           ForcedCase{"ForceLoad", 0, true, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- drops ----------------------------------------------------------------------------

TEST_F(OpenTest, DroppedFirstSliceOpens) {
  // A copy named Setup-0.BIN stands for a first slice, which a drop accepts as an installer.
  const std::string slice = CopySample("demo.exe", "Setup-0.BIN");
  Pipeline().HandleDrop({slice});
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
  EXPECT_EQ(state.LoadedInstaller, slice);
}

struct DropCase {
  const char* name;
  std::vector<std::string> items;  // relative to the scratch folder; "dir" is a folder
  bool busy;
  const char* message;  // key shown, or empty
  // Whether the drop must go to the installer search instead of being opened.
  bool toSearch;
};

class DropTest : public OpenTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DropRules) {
  const DropCase& c = GetParam();
  std::filesystem::create_directories(scratch + "dir");
  std::vector<std::string> items;
  for (const std::string& item : c.items) {
    // Every item except dir is a small file holding "x", so only the names and whether an item is
    // a folder decide the outcome.
    if (item != "dir") WriteFile(item, "x");
    items.push_back(scratch + item);
  }
  state.BusyFlag = c.busy;
  Pipeline().HandleDrop(items);

  // An empty key means no message at all. Msg48 comes from the gate as a warning; the other keys
  // are information.
  if (*c.message) {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.Get(c.message));
    EXPECT_EQ(messages.shown[0].kind, c.message == std::string("Msg48") ? MsgKind::Warning : MsgKind::Information);
  } else {
    EXPECT_TRUE(messages.shown.empty());
  }
  if (c.toSearch) {
    ASSERT_EQ(window.searchHandOvers.size(), 1u);
    EXPECT_EQ(window.searchHandOvers[0], items);
  } else {
    EXPECT_TRUE(window.searchHandOvers.empty());
  }
  // No drop changes the busy flag, and none loads an installer.
  EXPECT_EQ(state.BusyFlag, c.busy);
  EXPECT_TRUE(state.LoadedInstaller.empty());
}

// An msi, or a bin other than the first slice, is refused by name. A busy program refuses a single
// file. Two items or a folder go to the search even while busy. An upper-case .EXE reaches the
// gate.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Values(DropCase{"Msi", {"setup.msi"}, false, "Msg23", false},
                      DropCase{"BinNotFirstSlice", {"setup-1.bin"}, false, "Msg23", false},
                      DropCase{"Busy", {"setup.exe"}, true, "Msg22", false},
                      DropCase{"TwoFiles", {"a.exe", "b.exe"}, false, "", true},
                      DropCase{"TwoFilesWhileBusy", {"a.exe", "b.exe"}, true, "", true},
                      DropCase{"Folder", {"dir"}, false, "", true},
                      // a non-installer with a good name reaches the gate
                      DropCase{"ExeReachesGate", {"SETUP.EXE"}, false, "Msg48", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- recent files ---------------------------------------------------------------------

TEST_F(OpenTest, MissingRecentFileIsRemovedOnYesOnly) {
  const std::string gone = scratch + "gone.exe";
  recent.Add("/kept/a.exe", true);
  recent.Add(gone, true);
  recent.AddHousekeeping();

  // The first call gets No and keeps the missing entry; the second call gets Yes and removes it.
  messages.answers = {MsgResult::No, MsgResult::Yes};
  Pipeline().OpenRecent(gone);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg24"));
  EXPECT_EQ(messages.shown[0].buttons, MsgButton::Yes | MsgButton::No);
  EXPECT_THAT(recent.Paths(), ElementsAre("/kept/a.exe", gone));

  Pipeline().OpenRecent(gone);
  EXPECT_THAT(recent.Paths(), ElementsAre("/kept/a.exe"));
  EXPECT_TRUE(recent.HasHousekeeping());
  // A removal tells the window at least once that the recent files changed.
  EXPECT_GE(window.recentChanges, 1);
}

TEST_F(OpenTest, ClearNonExistentWithAllMissingEmptiesTheMenu) {
  recent.Add("/gone/a.exe", true);
  recent.Add("/gone/b.exe", true);
  recent.AddHousekeeping();
  // With every entry missing, the housekeeping items are removed as well.
  Pipeline().ClearNonExistentRecent();
  EXPECT_TRUE(recent.Items().empty());
  EXPECT_FALSE(recent.HasHousekeeping());
}

// --- forced and checked opens ---------------------------------------------------------

TEST_F(OpenTest, ForcedOpenNeedsTheFileAndTheUnpacker) {
  // OpenForced fails without a message for a missing file and, once the program folder points at
  // scratch, for a missing unpacker; OpenChecked fails the same way.
  EXPECT_FALSE(Pipeline().OpenForced(scratch + "missing.exe"));
  state.ProgramFolder = scratch;  // no unpacker there
  EXPECT_FALSE(Pipeline().OpenForced(Sample("demo.exe")));
  EXPECT_FALSE(Pipeline().OpenChecked(Sample("demo.exe")));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(state.LoadedInstaller.empty());
}

TEST_F(OpenTest, CheckedOpenRunsTheGate) {
  // OpenChecked goes through the gate, so a plain file gets Msg48 while the demo opens.
  EXPECT_FALSE(Pipeline().OpenChecked(WriteFile("plain.exe", "text")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg48"));
  EXPECT_TRUE(Pipeline().OpenChecked(Sample("demo.exe")));
}

// --- the script fetch -----------------------------------------------------------------

TEST_F(OpenTest, UnpackerThatWritesNoScriptGivesMsg18) {
  UseScriptedUnpacker("echo '; Version detected: 5500'");
  EXPECT_FALSE(Pipeline().FetchScript(Sample("demo.exe"), false));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg18"));
  EXPECT_EQ(Status(4), Ready());
  EXPECT_GE(progress.timerStops, 1);
  EXPECT_EQ(window.resets, 0);  // the window still shows the previous installer
}

TEST_F(OpenTest, UnpackerFailureReturnsFalseWithStatusReady) {
  // A nonzero exit with the unpacker's own error text; Msg18 must not appear in this case.
  UseScriptedUnpacker("echo 'The setup files are corrupted or made by incompatible version.'; exit 1");
  EXPECT_FALSE(Pipeline().FetchScript(Sample("demo.exe"), false));
  EXPECT_EQ(Status(4), Ready());
  for (const auto& text : messages.Texts()) EXPECT_NE(text, texts.Get("Msg18"));
  EXPECT_EQ(window.resets, 0);
}

TEST_F(OpenTest, OldScriptThatCannotBeDeletedGivesMsg4) {
  // A non-empty folder sits where the old script file would be and cannot be deleted, so the open
  // stops with Msg4 before the elapsed timer starts.
  std::filesystem::create_directories(state.WorkFolder + kScriptFileName + "/inside");
  EXPECT_FALSE(Pipeline().OpenInstaller(Sample("demo.exe"), OpenEntry::OpenDialog));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg4"));
  EXPECT_EQ(window.timerStarts, 0);
}

TEST_F(OpenTest, PathWithDoubleQuoteIsNeverRun) {
  // The scripted unpacker leaves a .ran marker next to itself whenever it runs, so the absence of
  // the marker proves no run took place.
  UseScriptedUnpacker("touch \"$0.ran\"");
  // The copied installer's name contains a double quote, which would end its quoted argument.
  const std::string odd = CopySample("demo.exe", "a\" -d\"evil.exe");
  EXPECT_FALSE(Pipeline().OpenForced(odd));
  ASSERT_EQ(messages.shown.size(), 1u);
  // The message gives both the cause and the full path.
  EXPECT_THAT(messages.shown[0].text, HasSubstr("double quote"));
  EXPECT_THAT(messages.shown[0].text, HasSubstr(odd));
  EXPECT_FALSE(std::filesystem::exists(state.ProgramFolder + "innounp.exe.ran"));
}

TEST_F(OpenTest, DoubleQuoteInTheWorkFolderNamesTheFolderNotTheInstaller) {
  UseScriptedUnpacker("touch \"$0.ran\"");
  // Only the work folder contains the quote, so the message must name the folder and not the
  // installer.
  state.WorkFolder = state.WorkFolder + "odd\"name/";
  EXPECT_FALSE(Pipeline().OpenForced(Sample("demo.exe")));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_THAT(messages.shown[0].text, HasSubstr(state.WorkFolder));
  EXPECT_THAT(messages.shown[0].text, Not(HasSubstr("demo.exe")));
  EXPECT_FALSE(std::filesystem::exists(state.ProgramFolder + "innounp.exe.ran"));
}

}  // namespace
}  // namespace tavrix::test
