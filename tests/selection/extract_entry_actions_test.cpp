/*
 * Tests how a listed installer entry becomes a local file and then an action. Entry paths map to
 * copies under the work folder's Copies folder, and a copy is reused only when it is a plain file
 * of the listed size. A run is planned from the file's first bytes and its run bit. Editor, viewer
 * and try-open choices are checked too. In the bundled-instance flow, an installer and its slices
 * are copied into a fresh timestamped folder. Fetch tests pass a lambda as the run step that
 * records each command line and writes the files the run would produce, so each test can count
 * runs and check what is left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/startup_parameters.h"
#include "extract/entry_actions.h"
#include "extract/bundled_instance.h"
#include "extract/entry_fetch.h"
#include "support/temp_folder.h"

using namespace tavrix;
namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder. Make writes a file there with chosen bytes and
// permission bits and creates any parent folders first.
class EntryActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Make joins names straight onto work_, so an empty path would put the test files in the
    // current directory.
    ASSERT_FALSE(work_.empty());
  }

  std::string Make(const std::string& name, const std::string& bytes, bool runnable) {
    const std::string path = work_ + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    // 0700 lets the owner execute the file and 0600 only read and write it; the run-bit cases of
    // PlanRun depend on this.
    chmod(path.c_str(), runnable ? 0700 : 0600);
    return path;
  }

  // folder_ is declared before root_ and work_, so it is constructed first and they can be
  // initialised from it.
  test::TempFolder folder_;
  fs::path root_ = folder_.Dir();
  std::string work_ = folder_.Path();
};

}  // namespace

TEST(EntryPathTest, SplitsAndKeepsTheCopyInsideTheWorkFolder) {
  const EntryPath entry = SplitEntryPath("{app}\\bin\\", "tool.dll");
  EXPECT_EQ(entry.path, "{app}\\bin\\tool.dll");
  EXPECT_EQ(entry.folder, "{app}\\bin\\");
  EXPECT_EQ(entry.name, "tool.dll");
  // A folder that is only a backslash is the top level and splits to an empty folder.
  EXPECT_EQ(SplitEntryPath("\\", "install_script.iss").folder, "");
  // Backslashes become slashes under Copies/, so each entry path has its own copy.
  EXPECT_EQ(LocalCopyPath("/w/", entry), "/w/Copies/{app}/bin/tool.dll");
  // One copy per entry path: a name in two folders has two copies.
  EXPECT_EQ(LocalCopyPath("/w/", SplitEntryPath("\\{app}\\old\\", "tool.dll")), "/w/Copies/{app}/old/tool.dll");
  EXPECT_EQ(LocalCopyPath("/w/", SplitEntryPath("\\", "install_script.iss")), "/w/Copies/install_script.iss");
  // A name that is .., that climbs out through .., or that is empty gives no path, so the result
  // tests false.
  EXPECT_FALSE(LocalCopyPath("/w/", SplitEntryPath("{app}\\", "..")));
  EXPECT_FALSE(LocalCopyPath("/w/", SplitEntryPath("{app}\\", "x/../../etc")));
  EXPECT_FALSE(LocalCopyPath("/w/", SplitEntryPath("{app}\\", "")));
}

TEST(InstanceList, SkipsTheCopiedFirstFile) {
  // With the flag set, the first line is the literal skipthisfile instead of the first path. Every
  // line ends in CRLF, and a leading backslash is dropped from a path.
  EXPECT_EQ(InstanceListText({"{app}\\setup.exe", "{app}\\setup-1.bin"}, true), "skipthisfile\r\n{app}\\setup-1.bin\r\n");
  EXPECT_EQ(InstanceListText({"\\setup-0.bin"}, false), "setup-0.bin\r\n");
}

TEST_F(EntryActions, LocalCopyIsReusedOnlyWhenItIsARegularFileOfTheListedSize) {
  const std::string copy = Make("a.txt", "12345", false);
  // A link to a good copy and a directory both count as Stale even when the size would match; only
  // a regular file passes.
  fs::create_symlink(copy, work_ + "link.txt");
  fs::create_directory(work_ + "dir.txt");
  EXPECT_EQ(InspectLocalCopy(copy, 5), LocalCopy::Reusable);
  EXPECT_EQ(InspectLocalCopy(copy, 6), LocalCopy::Stale);
  EXPECT_EQ(InspectLocalCopy(work_ + "link.txt", 5), LocalCopy::Stale);
  EXPECT_EQ(InspectLocalCopy(work_ + "dir.txt", 0), LocalCopy::Stale);
  // Only a path that does not exist at all is Missing.
  EXPECT_EQ(InspectLocalCopy(work_ + "none.txt", 0), LocalCopy::Missing);
}

TEST_F(EntryActions, RunDecidesByWhatTheFileIs) {
  struct Case {
    const char* name;
    const char* bytes;
    bool runnable;
    const char* launcher;
    RunKind kind;
    std::size_t arguments;
  } cases[] = {
      {"tool", "\x7f" "ELF....", true, "wine", RunKind::Direct, 1},
      {"run.sh", "#!/bin/sh\n", true, "", RunKind::Direct, 1},
      {"run2.sh", "#!/bin/sh\n", false, "wine", RunKind::NoRunBit, 0},
      {"setup.exe", "MZ\x90", false, "wine", RunKind::Launcher, 2},
      {"setup2.exe", "MZ\x90", false, "\"/opt/my wine/wine\" --quiet", RunKind::Launcher, 3},
      {"setup3.exe", "MZ\x90", false, "", RunKind::NoLauncher, 0},
      {"readme.txt", "hello", true, "wine", RunKind::OpenAssociated, 0},
      {"empty", "", false, "wine", RunKind::OpenAssociated, 0},
  };
  // Each case name is also the file name. The expected argument count is the whole command line. A
  // file run directly gives 1 argument, a plain launcher plus the file gives 2, and the quoted
  // launcher splits into "/opt/my wine/wine", --quiet and the file, which gives 3.
  for (const Case& c : cases) {
    const std::string path = Make(c.name, c.bytes, c.runnable);
    const RunPlan plan = PlanRun(path, c.launcher);
    EXPECT_EQ(plan.kind, c.kind) << c.name;
    ASSERT_EQ(plan.arguments.size(), c.arguments) << c.name;
    if (!plan.arguments.empty()) {
      // Whenever there are arguments, the file itself is the last one.
      EXPECT_EQ(plan.arguments.back(), path);
    }
    // Only the two refusals, NoLauncher and NoRunBit, carry a message.
    EXPECT_EQ(plan.message.empty(), c.kind != RunKind::NoLauncher && c.kind != RunKind::NoRunBit) << c.name;
  }
  // The quotes keep the launcher path that contains a space as one argument.
  EXPECT_EQ(PlanRun(work_ + "setup2.exe", "\"/opt/my wine/wine\" --quiet").arguments.front(), "/opt/my wine/wine");
}

TEST(EditorParametersTest, TemplateRules) {
  struct Case {
    const char* templateText;
    const char* expected;
  } cases[] = {
      {"", "\"/w/a.txt\""},
      {"-n %1 -r", " -n \"/w/a.txt\" -r"},
      {" %1 %1", " \"/w/a.txt\" %1"},
      {"-r", "\"/w/a.txt\" -r"},
  };
  // Only the first %1 is replaced by the quoted path, and the result then starts with one space. "
  // %1 %1" keeps its second %1, and a template with no %1 gets the quoted path put in front.
  for (const Case& c : cases) EXPECT_EQ(EditorParameters(c.templateText, "/w/a.txt"), c.expected) << c.templateText;
  // The colouring goes by the last extension without regard to case, so a.iss.txt gets none.
  EXPECT_EQ(ColouringFor("X.REG"), ViewerColouring::Ini);
  EXPECT_EQ(ColouringFor("install_script.iss"), ViewerColouring::InnoScript);
  EXPECT_EQ(ColouringFor("a.iss.txt"), ViewerColouring::None);
}

TEST(TryOpen, CaptionAndDecision) {
  EXPECT_EQ(TryOpenCaption(BundledState::Candidate, "Setup.EXE"), "MainPm7");
  EXPECT_EQ(TryOpenCaption(BundledState::Candidate, "data-0.bin"), "MainPm7");
  EXPECT_EQ(TryOpenCaption(BundledState::Bundled, "x.dat"), "MainPm8");
  EXPECT_EQ(TryOpenCaption(BundledState::No, "setup.exe"), std::nullopt);
  // When the first argument is true the count is ignored. Otherwise 1 asks, 2 forces, and 0 or any
  // other count warns.
  EXPECT_EQ(DecideTryOpen(true, 2), TryOpenStep::OpenUnforced);
  EXPECT_EQ(DecideTryOpen(false, 0), TryOpenStep::WarnAndMarkNo);
  EXPECT_EQ(DecideTryOpen(false, 1), TryOpenStep::AskThenForce);
  EXPECT_EQ(DecideTryOpen(false, 2), TryOpenStep::Force);
  EXPECT_EQ(DecideTryOpen(false, 7), TryOpenStep::WarnAndMarkNo);
  // The slice name is matched without regard to case, and a .dll is not tried.
  EXPECT_TRUE(TriesAsInstaller("{app}\\SETUP-1.BIN"));
  EXPECT_FALSE(TriesAsInstaller("{app}\\setup.dll"));
}

TEST(BundledFileSetTest, SlicesBesideTheSelectedFile) {
  std::vector<std::string> paths = {"{app}\\setup.exe",  "{app}\\setup-1.bin", "{app}\\setup-2.bin",
                                    "{app}\\setup-4.bin", "{app}\\other.exe",  "{app}\\other-0.bin",
                                    "{app}\\other-1.bin", "{app}\\single.exe"};
  // After sorting, each -N.bin slice sorts before its .exe, because '-' orders before '.'.
  std::sort(paths.begin(), paths.end());
  struct Case {
    const char* selected;
    std::vector<std::string> expected;
  } cases[] = {
      {"{app}\\setup.exe", {"{app}\\setup.exe", "{app}\\setup-1.bin", "{app}\\setup-2.bin"}},
      {"{app}\\other.exe", {"{app}\\other.exe"}},
      {"{app}\\other-0.bin", {"{app}\\other-0.bin", "{app}\\other-1.bin"}},
      {"{app}\\single.exe", {"{app}\\single.exe"}},
      {"{app}\\setup-1.bin", {}},
      {"{app}\\readme.txt", {}},
  };
  // setup.exe takes setup-1 and setup-2 but stops at the gap before setup-4. other.exe gets no
  // slices, while other-0.bin starts its own set. A later slice, or a name not in the list, gives
  // an empty set.
  for (const Case& c : cases) EXPECT_EQ(BundledFileSet(paths, c.selected), c.expected) << c.selected;
}

TEST_F(EntryActions, InstanceFolderIsFreshAndPrivate) {
  std::tm time{};
  time.tm_mday = 3;
  time.tm_mon = 1;
  time.tm_year = 126;
  time.tm_hour = 4;
  time.tm_min = 5;
  time.tm_sec = 6;
  // tm_mon counts from zero and tm_year from 1900, so 1 is printed as 02 and 126 as 26, each field
  // with two digits.
  EXPECT_EQ(InstanceFolderName(time), "03.02.26-04.05.06");
  const std::string base = work_ + "Tavrix/";
  // The clock is passed in as a lambda, so the test can fix the second.
  const auto first = CreateInstanceFolder(base, [&] { return time; });
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, base + "03.02.26-04.05.06/");
  EXPECT_TRUE(fs::is_directory(*first + "TTO/"));
  // The same second again: a folder of its own, never the first one.
  const auto second = CreateInstanceFolder(base, [&] { return time; });
  ASSERT_TRUE(second);
  // Two calls within the same second still give two separate folders.
  EXPECT_NE(*second, *first);
  // A base that is a link is refused.
  fs::create_symlink(root_, work_ + "linked");
  // A base folder reached through a symbolic link is refused and nothing is returned.
  EXPECT_FALSE(CreateInstanceFolder(work_ + "linked/", [&] { return time; }));
}

TEST(NewInstance, ArgumentsReadBackAsTheStartParameters) {
  for (bool forced : {false, true}) {
    // The arguments are read back through the same parser used at start, for both values of
    // forced.
    const auto arguments = NewInstanceArguments("/tmp/Tavrix/01.02.26-03.04.05/", "setup.exe", {10, 20, 800, 600}, forced);
    const StartupParameters read = ReadStartupParameters(arguments);
    EXPECT_EQ(read.installer, "/tmp/Tavrix/01.02.26-03.04.05/TTO/setup.exe");
    ASSERT_TRUE(read.posValue);
    EXPECT_EQ(ParsePosValue(*read.posValue), (WindowRect{10, 20, 800, 600}));
    EXPECT_EQ(read.workFolder, "/tmp/Tavrix/01.02.26-03.04.05/");
    EXPECT_EQ(read.forceLoad, forced);
  }
}

TEST_F(EntryActions, FetchRunsOnlyWhenTheCopyIsMissingOrStale) {
  // The first three fields are the unpacker command, the installer and the work folder.
  const FetchInputs inputs{"u", "/in/s.exe", work_, false, false, ""};
  std::vector<std::string> commands;
  std::string writes = "12345", written = "Copies/{app}/a.txt";
  // Each run records its command, leaves an is-00001.tmp file, writes the copy only when writes is
  // not empty, and reports a completed run.
  auto run = [&](const std::string& command) {
    commands.push_back(command);
    Make("is-00001.tmp", "", false);
    if (!writes.empty()) Make(written, writes, false);
    return RunResult{RunOutcome::Completed, 0, "#1 {app}\\a.txt\n"};
  };
  FetchResult result = FetchToWorkFolder("{app}\\", "a.txt", 5, inputs, run);
  EXPECT_EQ(result.outcome, FetchOutcome::Ready);
  EXPECT_EQ(result.localCopy, work_ + "Copies/{app}/a.txt");
  // The fetch deletes the temporary file the run left in the work folder.
  EXPECT_FALSE(fs::exists(work_ + "is-00001.tmp"));
  // Second time: the copy of the listed size is reused without a run.
  result = FetchToWorkFolder("{app}\\", "a.txt", 5, inputs, run);
  EXPECT_EQ(result.outcome, FetchOutcome::Reused);
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(commands.size(), 1u);
  // Another entry of that name and even that size has a copy of its own.
  writes = "abcde", written = "Copies/{app}/sub/a.txt";
  result = FetchToWorkFolder("{app}\\sub\\", "a.txt", 5, inputs, run);
  EXPECT_EQ(result.outcome, FetchOutcome::Ready);
  EXPECT_EQ(result.localCopy, work_ + "Copies/{app}/sub/a.txt");
  EXPECT_EQ(commands.size(), 2u);
  // The unpacker writes into the work folder's Copies/, and the entry is named in full after the
  // installer.
  EXPECT_NE(commands.back().find("-d\"" + work_ + "Copies/\" \"/in/s.exe\" \"{app}\\sub\\a.txt\""),
            std::string::npos);
  // Fetching the second entry left the first copy untouched.
  EXPECT_EQ(test::ReadFile(work_ + "Copies/{app}/a.txt"), "12345");
  // A run that writes nothing is no success; a name that would leave the folder never runs.
  writes.clear();
  fs::remove(work_ + "Copies/{app}/a.txt");
  // With writes empty the run succeeds but produces no copy, so the fetch fails. The .. name is
  // refused before any run, so the command count stays at 3.
  EXPECT_EQ(FetchToWorkFolder("{app}\\", "a.txt", 5, inputs, run).outcome, FetchOutcome::Failed);
  EXPECT_EQ(FetchToWorkFolder("{app}\\", "..", 5, inputs, run).outcome, FetchOutcome::NameRefused);
  EXPECT_EQ(commands.size(), 3u);
}

// A top-level name the unpacker would read as a switch or a list file goes in a list file.
TEST_F(EntryActions, ANameLikeASwitchIsFetchedThroughAListFile) {
  const FetchInputs inputs{"u", "/in/s.exe", work_, false, false, ""};
  // One name starts with - and the other with @, so neither can go on the command line as it is.
  for (const std::string name : {"-d..", "@x"}) {
    std::string command, listed;
    auto run = [&](const std::string& line) {
      command = line;
      listed = test::ReadFile(work_ + "EntryList.txt");
      Make("Copies/" + name, "12345", false);
      return RunResult{RunOutcome::Completed, 0, "#1\n"};
    };
    EXPECT_EQ(FetchToWorkFolder("\\", name, 5, inputs, run).outcome, FetchOutcome::Ready) << name;
    // The name is passed through EntryList.txt after @, and the read inside run proves the list
    // exists while the command runs.
    EXPECT_EQ(command, "u -x -l -a -y -d\"" + work_ + "Copies/\" \"/in/s.exe\" @\"" + work_ + "EntryList.txt\"");
    EXPECT_EQ(listed, name + "\r\n");
    // The list file is deleted once the fetch ends.
    EXPECT_FALSE(fs::exists(work_ + "EntryList.txt"));
  }
}

TEST_F(EntryActions, StaleCopyThatCannotBeDeletedIsReported) {
  // A directory with contents sits where the copy belongs, so it cannot be removed. The fetch
  // reports CopyInUse without running the unpacker.
  fs::create_directories(work_ + "Copies/{app}/busy.txt/inside");
  const FetchInputs inputs{"u", "/in/s.exe", work_, false, false, ""};
  int runs = 0;
  auto run = [&](const std::string&) {
    ++runs;
    return RunResult{RunOutcome::Completed, 0, "x"};
  };
  EXPECT_EQ(FetchToWorkFolder("{app}\\", "busy.txt", 5, inputs, run).outcome, FetchOutcome::CopyInUse);
  EXPECT_EQ(runs, 0);
}

TEST_F(EntryActions, BundledInstanceGetsItsFilesInAFolderOfItsOwn) {
  FileList list;
  for (const char* name : {"setup.exe", "setup-1.bin", "readme.txt"}) list.Add("{app}\\", name, 5, 0, BundledState::Candidate, -1);
  // setup.exe already has a copy of its own in Copies, and that copy ends up as the instance's
  // TTO/setup.exe.
  Make("Copies/{app}/setup.exe", "INNO!", false);
  std::tm time{};
  time.tm_year = 126;
  BundledInstanceInputs inputs{{"u", "/in/s.exe", work_, false, false, ""}, work_ + "Tavrix/", {1, 2, 3, 4}, false,
                               [&] { return time; }};
  std::string listText;
  RunOutcome end = RunOutcome::Completed;
  auto run = [&](const std::string& command) {
    listText = test::ReadFile(work_ + "TTOList.txt");
    // Only the slices are unpacked into the new folder's TTO/, with the entry folder passed as
    // -c"{app}\\" and the names passed in the list file.
    EXPECT_NE(command.find("TTO/\" \"/in/s.exe\" -c\"{app}\\\" @\""), std::string::npos) << command;
    return RunResult{end, 0, "#2 {app}\\setup-1.bin\n"};
  };
  const BundledInstance started = PrepareBundledInstance(list, 0, inputs, run);
  ASSERT_EQ(started.outcome, BundledInstanceOutcome::Start);
  // readme.txt is outside the installer's set, so it is not included.
  EXPECT_EQ(started.files, (std::vector<std::string>{"{app}\\setup.exe", "{app}\\setup-1.bin"}));
  EXPECT_EQ(listText, "skipthisfile\r\n{app}\\setup-1.bin\r\n");
  EXPECT_EQ(test::ReadFile(started.folder + "TTO/setup.exe"), "INNO!");
  EXPECT_EQ(started.arguments, (std::vector<std::string>{started.folder + "TTO/setup.exe", "-Pos:1;2;3;4;",
                                                          "-WDir:" + started.folder}));
  EXPECT_FALSE(fs::exists(work_ + "TTOList.txt"));

  end = RunOutcome::Stopped;
  const BundledInstance stopped = PrepareBundledInstance(list, 0, inputs, run);
  EXPECT_EQ(stopped.outcome, BundledInstanceOutcome::Stopped);
  // A stopped run removes the instance folder it had created.
  EXPECT_FALSE(fs::exists(stopped.folder));
  // Row 2 is readme.txt, which has no bundled set, so there is nothing to open.
  EXPECT_EQ(PrepareBundledInstance(list, 2, inputs, run).outcome, BundledInstanceOutcome::NothingToOpen);
}
