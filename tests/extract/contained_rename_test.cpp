/*
 * Tests RenameExtractedFiles, which applies the script's renames inside an extraction folder, and
 * the MurmurHash2 helpers for strings and open files. Each fixture test makes a folder F inside a
 * temporary parent, passes a list of ScriptRename entries through Run, and checks the returned
 * RenameOutcome (renamed count, refused lines, aborted flag), the questions sent to the callback,
 * and the files on disk. The callback records every question and answers with goOn, so a test
 * chooses Abort by setting goOn false before running. ExpectNothingOutside then proves that
 * nothing appeared or changed beside F.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "extract/contained_rename.h"
#include "extract/file_hash.h"
#include "extract_fixture.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

// The installer path joins the folder parts and the source with backslashes, so {"{app}", "bin"}
// with "x.dll" gives "{app}\bin\x.dll"; the parts are also passed on as their own list.
ScriptRename Rename(Strings folder, std::string from, std::string to) {
  std::string installer;
  for (const auto& part : folder) installer += part + "\\";
  return {installer + from, std::move(folder), std::move(from), std::move(to)};
}

// F sits inside a parent folder so that anything escaping it would land where the test
// can see it.
class RenameTest : public ::testing::Test {
 protected:
  // folder ends in a slash, so test paths are built by plain concatenation; outside.txt is the
  // file ExpectNothingOutside reads back.
  RenameTest() : folder(parent / "F/") {
    test::WriteFile(folder + "{app}/bin/x.dll", "x");
    test::WriteFile(parent / "outside.txt", "keep");
  }
  RenameOutcome Run(const std::vector<ScriptRename>& renames,
                    RenameConflict conflict = RenameConflict::ReplaceWhenSame) {
    return RenameExtractedFiles(folder, renames, conflict, texts, [this](const std::string& text) {
      asked.push_back(text);
      return goOn;
    });
  }
  // Everything below the parent folder, outside F, must be as the test made it.
  void ExpectNothingOutside() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(parent.Path())) {
      std::string path = entry.path().string();
      // Entries inside F are skipped, and so is F itself, whose listed path lacks the trailing
      // slash.
      if (path.rfind(folder, 0) == 0 || path + "/" == folder) continue;
      // elsewhere and its file are allowed because the link test creates them on purpose.
      EXPECT_TRUE(path == parent / "outside.txt" || path == parent / "elsewhere" ||
                  path == parent / "elsewhere/file.txt")
          << path;
    }
    EXPECT_EQ(test::ReadFile(parent / "outside.txt"), "keep");
  }

  test::TempFolder parent;
  std::string folder;
  LanguageTexts texts;
  Strings asked;
  bool goOn = true;
};

TEST_F(RenameTest, RenamesOnHostPathsBelowTheFolder) {
  RenameOutcome out = Run({Rename({"{app}", "bin"}, "x.dll", "y.dll")});
  EXPECT_EQ(out.renamed, 1u);
  EXPECT_EQ(test::ReadFile(folder + "{app}/bin/y.dll"), "x");
  EXPECT_FALSE(test::Exists(folder + "{app}/bin/x.dll"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(RenameTest, HostileNamesAreRefusedAndTheOthersGoOn) {
  test::WriteFile(folder + "{app}/a.txt", "a");
  // Every case either names "." or "..", holds a NUL byte, or has an empty folder part, so each
  // one would resolve outside F or to no file at all.
  struct Case {
    const char* name;
    ScriptRename rename;
  } cases[] = {
      {"DotDotTarget", Rename({"{app}", "bin"}, "x.dll", "..")},
      {"DotTarget", Rename({"{app}", "bin"}, "x.dll", ".")},
      {"DotDotFolder", Rename({"{app}", "..", ".."}, "outside.txt", "moved.txt")},
      {"DotFolder", Rename({".", "{app}", "bin"}, "x.dll", "z.dll")},
      {"NulInName", Rename({"{app}", "bin"}, "x.dll", std::string("z\0.dll", 6))},
      {"EmptyFolder", Rename({"", "etc"}, "passwd", "x")},
  };
  std::vector<ScriptRename> renames;
  for (const auto& c : cases) renames.push_back(c.rename);
  // A valid rename placed after the refused ones shows that a refusal does not stop the loop.
  renames.push_back(Rename({"{app}"}, "a.txt", "b.txt"));

  RenameOutcome out = Run(renames);
  // One refused line per case, each naming the reason.
  EXPECT_EQ(out.refused.size(), std::size(cases));
  for (const auto& line : out.refused) EXPECT_NE(line.find("leads out of the extraction folder"), std::string::npos) << line;
  EXPECT_EQ(out.renamed, 1u);
  EXPECT_TRUE(test::Exists(folder + "{app}/b.txt"));
  // x.dll is still there because every rename aimed at it was refused.
  EXPECT_TRUE(test::Exists(folder + "{app}/bin/x.dll"));
  ExpectNothingOutside();
}

TEST_F(RenameTest, InvalidCharactersAskWithMsg7) {
  // Names with ':' or '/' are not refused but asked about with Msg7, filled with the old and new
  // full paths; with goOn true neither file is renamed.
  RenameOutcome out = Run({Rename({"{app}", "bin"}, "x.dll", "C:evil"), Rename({"{app}", "bin"}, "x.dll", "a/b")});
  EXPECT_EQ(asked, (Strings{FillPattern(texts.Get("Msg7"), {folder + "{app}/bin/x.dll", folder + "{app}/bin/C:evil"}),
                            FillPattern(texts.Get("Msg7"), {folder + "{app}/bin/x.dll", folder + "{app}/bin/a/b"})}));
  EXPECT_EQ(out.renamed, 0u);
}

TEST_F(RenameTest, PlantedLinksAreNeverFollowed) {
  std::filesystem::create_directory(parent / "elsewhere");
  test::WriteFile(folder + "{app}/real.txt", "real");
  // A folder of the path, the source and the target are each a link pointing outside F.
  ASSERT_EQ(symlink((parent / "elsewhere").c_str(), (folder + "{tmp}").c_str()), 0);
  ASSERT_EQ(symlink((parent / "outside.txt").c_str(), (folder + "{app}/link.txt").c_str()), 0);
  // The target is a link too, and Replace is used so that replacing it would have removed or
  // written through the link.
  ASSERT_EQ(symlink((parent / "outside.txt").c_str(), (folder + "{app}/target.txt").c_str()), 0);
  test::WriteFile(parent / "elsewhere/file.txt", "other");

  RenameOutcome out = Run({Rename({"{tmp}"}, "file.txt", "moved.txt"),
                           Rename({"{app}"}, "link.txt", "renamed.txt"),
                           Rename({"{app}"}, "real.txt", "target.txt")},
                          RenameConflict::Replace);
  ASSERT_EQ(out.refused.size(), 3u);
  for (const auto& line : out.refused) EXPECT_NE(line.find("symbolic link"), std::string::npos) << line;
  EXPECT_EQ(test::ReadFile(parent / "elsewhere/file.txt"), "other");
  EXPECT_FALSE(test::Exists(parent / "elsewhere/moved.txt"));
  // The target link is still a link, and real.txt was not moved onto it.
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "{app}/target.txt"));
  EXPECT_EQ(test::ReadFile(folder + "{app}/real.txt"), "real");
  ExpectNothingOutside();
}

TEST_F(RenameTest, TwoEntriesOntoOneTargetRefuseTheSecond) {
  test::WriteFile(folder + "{app}/one.txt", "1");
  test::WriteFile(folder + "{app}/two.txt", "2");
  // The second rename onto same.txt is refused even under Replace, so the first file's content
  // stays and two.txt is kept.
  RenameOutcome out = Run({Rename({"{app}"}, "one.txt", "same.txt"), Rename({"{app}"}, "two.txt", "same.txt")},
                          RenameConflict::Replace);
  ASSERT_EQ(out.refused.size(), 1u);
  // The refused line names the entry by its installer path.
  EXPECT_NE(out.refused[0].find("{app}\\two.txt"), std::string::npos);
  EXPECT_EQ(test::ReadFile(folder + "{app}/same.txt"), "1");
  EXPECT_EQ(test::ReadFile(folder + "{app}/two.txt"), "2");
}

TEST_F(RenameTest, TakenTargetsByConflictRule) {
  struct Case {
    const char* name;
    RenameConflict conflict;
    std::string target;
    std::string after;    // content at the target afterwards
    bool sourceKept;
  } cases[] = {
      {"LanguageReplaces", RenameConflict::Replace, "old", "new", false},
      {"DestNameReplacesSameContent", RenameConflict::ReplaceWhenSame, "new", "new", false},
      {"DestNameKeepsDifferentContent", RenameConflict::ReplaceWhenSame, "neW", "neW", true},
      {"DestNameKeepsSameSizeOtherHash", RenameConflict::ReplaceWhenSame, "wen", "wen", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // s.txt is rewritten each round and removed at its end so one case cannot leave state for the
    // next.
    test::WriteFile(folder + "{app}/s.txt", "new");
    test::WriteFile(folder + "{app}/t.txt", c.target);
    RenameOutcome out = Run({Rename({"{app}"}, "s.txt", "t.txt")}, c.conflict);
    EXPECT_EQ(test::ReadFile(folder + "{app}/t.txt"), c.after);
    EXPECT_EQ(test::Exists(folder + "{app}/s.txt"), c.sourceKept);
    EXPECT_TRUE(out.refused.empty());
    std::filesystem::remove(folder + "{app}/s.txt");
  }
}

TEST_F(RenameTest, ANameEqualToItsOwnNeverLosesTheFile) {
  // Renaming a file to its own name under Replace must not delete it as a taken target.
  RenameOutcome out = Run({Rename({"{app}", "bin"}, "x.dll", "x.dll")}, RenameConflict::Replace);
  EXPECT_EQ(test::ReadFile(folder + "{app}/bin/x.dll"), "x");
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(out.refused.empty());
}

TEST_F(RenameTest, MissingSourceAsksAndAbortEndsTheLoop) {
  test::WriteFile(folder + "{app}/a.txt", "a");
  goOn = false;
  // The first source is missing, so Msg10 is asked with its full path; the false answer sets
  // aborted and the second rename never runs.
  RenameOutcome out = Run({Rename({"{app}", "nope"}, "gone.txt", "x.txt"), Rename({"{app}"}, "a.txt", "b.txt")});
  EXPECT_TRUE(out.aborted);
  EXPECT_EQ(asked, Strings{FillPattern(texts.Get("Msg10"), {folder + "{app}/nope/gone.txt"})});
  EXPECT_TRUE(test::Exists(folder + "{app}/a.txt"));  // not reached after Abort
}

TEST_F(RenameTest, ATargetThatCannotBeDeletedAsksWithMsg9) {
  // t.txt is a non-empty folder, so it cannot be removed to make room, Msg9 is asked, and s.txt
  // stays as it was.
  test::WriteFile(folder + "{app}/t.txt/inner", "dir");  // a folder where the new name would go
  test::WriteFile(folder + "{app}/s.txt", "s");
  Run({Rename({"{app}"}, "s.txt", "t.txt")}, RenameConflict::Replace);
  EXPECT_EQ(asked, Strings{FillPattern(texts.Get("Msg9"), {folder + "{app}/t.txt"})});
  EXPECT_EQ(test::ReadFile(folder + "{app}/s.txt"), "s");
}

TEST(MurmurHash2, PublishedValuesAndFileAgree) {
  // Values of the published 32-bit algorithm with the program's seed.
  EXPECT_EQ(MurmurHash2("The quick brown fox jumps over the lazy dog"), 0x1D84D036u);
  EXPECT_EQ(MurmurHash2("abc"), 0x1C94221Bu);
  test::TempFolder temp;
  // 200003 bytes is not a multiple of four, so the file hash must agree with the string hash over
  // many blocks and a three-byte tail; every seventh byte differs so the data is not uniform.
  std::string text(200003, 'q');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = char(i);
  test::WriteFile(temp / "f", text);
  int fd = open((temp / "f").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(MurmurHash2OfFile(fd), MurmurHash2(text));
  close(fd);
}

// Many renames let the window run its events now and then, and every file still moves.
TEST_F(RenameTest, ALongListLetsTheWindowBreathe) {
  std::vector<ScriptRename> renames;
  // A thousand files in one folder, each renamed from .a to .b.
  for (int i = 0; i < 1000; ++i) {
    test::WriteFile(folder + "{app}/many/" + std::to_string(i) + ".a", "x");
    renames.push_back(Rename({"{app}", "many"}, std::to_string(i) + ".a", std::to_string(i) + ".b"));
  }
  int breaths = 0;
  const RenameOutcome out = RenameExtractedFiles(folder, renames, RenameConflict::Replace, texts,
                                                 [](const std::string&) { return true; }, [&] { ++breaths; });
  EXPECT_EQ(out.renamed, 1000u);
  // The event callback runs once per full group of kRenamesBetweenEvents renames, so the integer
  // division leaves a partial last group uncounted.
  EXPECT_EQ(breaths, static_cast<int>(1000 / kRenamesBetweenEvents));
}

}  // namespace
}  // namespace tavrix
