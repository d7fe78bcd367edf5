// A hostile [Files] section run through the whole job after the unpacker: whatever the
// script says, nothing outside the extraction folder is written, renamed or deleted.
#include <gtest/gtest.h>

#include <unistd.h>

#include "extract/extraction_finish.h"
#include "extract/extraction_job.h"
#include "extract_fixture.h"
#include "support/port_recorders.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

// Every file below root with its content (links as "-> target").
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // Keys are full paths, so the before and after maps compare entry by entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string path = entry.path().string();
    // The link check comes first because is_regular_file follows links; recording the link's
    // target makes a re-pointed link show up as a change.
    if (entry.is_symlink()) files[path] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) files[path] = test::ReadFile(path);
    else files[path] = "<dir>";
  }
  return files;
}

TEST(HostileScript, NothingOutsideTheFolderChanges) {
  test::TempFolder root;
  // The trailing slash keeps the prefix tests below from matching a sibling whose name merely
  // begins with F.
  const std::string folder = root / "F/";
  const std::string work = root / "W/";
  const std::string outside = root / "outside/";
  // These files outside F are what the hostile lines aim to overwrite, read or move.
  test::WriteFile(outside + "secret.txt", "secret");
  test::WriteFile(outside + "pwned.txt", "old");
  test::WriteFile(root / "victim.txt", "victim");
  std::filesystem::create_directories(work);

  // What the unpacker left in F, including a link planted in a folder's place.
  test::WriteFile(folder + "{app}/a.txt", "a");
  test::WriteFile(folder + "{app}/b.txt", "b");
  test::WriteFile(folder + "{app}/one.txt", "1");
  test::WriteFile(folder + "{app}/two.txt", "2");
  test::WriteFile(folder + "{app}/good.txt", "good");
  // {app}/link points at the outside folder, so "{app}\link\secret.txt" would resolve to a file
  // outside F.
  ASSERT_EQ(symlink(outside.c_str(), (folder + "{app}/link").c_str()), 0);
  // A file link to victim.txt; moving it under a new name must be refused.
  ASSERT_EQ(symlink((root / "victim.txt").c_str(), (folder + "{app}/victim-link.txt").c_str()), 0);

  // The lines cover parent-folder escapes, absolute and drive-letter paths, a path through a link,
  // a linked file, and two sources onto one DestName.
  ScriptLines script = {
      "[Files]",
      R"(Source: "{app}\..\..\outside\secret.txt"; DestDir: "{app}"; DestName: "pwned.txt")",
      R"(Source: "{app}\a.txt"; DestDir: "{app}"; DestName: "..")",
      R"(Source: "{app}\b.txt"; DestDir: "..\..\outside"; DestName: "b2.txt")",
      R"(Source: "\outside\secret.txt"; DestName: "x.txt")",
      R"(Source: "C:\outside\secret.txt"; DestName: "y.txt")",
      R"(Source: "{app}\link\secret.txt"; DestName: "pwned.txt")",
      R"(Source: "{app}\good.txt"; DestName: "/outside/pwned.txt")",
      R"(Source: "{app}\good.txt"; DestName: "C:\pwned.txt")",
      R"(Source: "{app}\victim-link.txt"; DestName: "moved.txt")",
      R"(Source: "{app}\one.txt"; DestName: "same.txt")",
      R"(Source: "{app}\two.txt"; DestName: "same.txt")",
      "",
  };
  // Taken before the job, so anything the job writes outside F or W shows as a difference.
  const auto before = Snapshot(root.Path());

  ExtractionJobInput input;
  input.folder = folder;
  input.installer = root / "setup.exe";
  input.workFolder = work;
  input.unpacker = "innounp.exe";
  input.noneText = "-none-";
  // With renaming on, DestName entries become renames after the run.
  input.options.destNameRenaming = true;
  FileList list;
  LanguageTexts texts;
  test::MessageRecorder messages;
  // No rows are selected, and the list is written as UTF-8.
  BeginResult begin = BeginExtraction(input, script, list, {}, "UTF-8", texts, messages);
  ASSERT_TRUE(begin.started);
  ASSERT_TRUE(begin.plan.command);
  EXPECT_EQ(messages.Texts(), (Strings{std::string(kUnknownConstantNotice), std::string(kUnknownConstantNotice)}));

  FinishInput finish;
  finish.folder = folder;
  // The run's output names a single extracted file.
  finish.output = "#1 {app}\\a.txt\n";
  auto noStatus = [](const std::string&) {};
  FinishResult result = FinishExtraction(begin.plan, finish, test::NoDumps(), texts, {messages, noStatus, {}, {}});
  // EndExtraction clears the work folder's list, which is why W is skipped in the comparison
  // below.
  EndExtraction(work, texts, messages);

  // Outside F everything is as it was; the work folder holds no list any more.
  auto after = Snapshot(root.Path());
  for (const auto& [path, content] : before) {
    // F is where renames may happen and W holds the list that comes and goes, so both are left
    // out.
    if (path.rfind(folder, 0) == 0 || path.rfind(work, 0) == 0) continue;
    EXPECT_EQ(after[path], content) << path;
  }
  for (const auto& [path, content] : after)
    EXPECT_TRUE(before.count(path) || path.rfind(folder, 0) == 0) << "new outside F: " << path;

  // Inside F: the plain rename happened, the first of two onto one name won.
  EXPECT_EQ(test::ReadFile(folder + "{app}/b2.txt"), "b");
  // one.txt came first and took same.txt, so two.txt keeps its own name.
  EXPECT_EQ(test::ReadFile(folder + "{app}/same.txt"), "1");
  EXPECT_EQ(test::ReadFile(folder + "{app}/two.txt"), "2");
  // Its DestName ".." was refused, so a.txt stays where it was.
  EXPECT_EQ(test::ReadFile(folder + "{app}/a.txt"), "a");
  EXPECT_EQ(test::ReadFile(folder + "{app}/good.txt"), "good");
  // The absolute and drive-letter lines are not among the five.
  EXPECT_EQ(result.renames.refused.size(), 5u);  // ../.., "..", link folder, link file, same.txt
  // The last shown message is the rename report.
  const std::string& report = messages.shown.back().text;
  // Each refused source is named as the script spells it, with backslashes.
  for (const char* refused : {"{app}\\..\\..\\outside\\secret.txt", "{app}\\a.txt", "{app}\\link\\secret.txt",
                              "{app}\\victim-link.txt", "{app}\\two.txt"})
    EXPECT_NE(report.find(std::string("Not renamed: ") + refused), std::string::npos) << refused;
}

TEST(ExtractionJob, OldListThatCannotGoStopsTheJobAndTheListIsWrittenOtherwise) {
  test::TempFolder root;
  ExtractionJobInput input;
  input.folder = root / "F/";
  input.installer = root / "setup.exe";
  input.workFolder = root / "W/";
  input.unpacker = "innounp.exe";
  input.options.mode = ExtractMode::Selected;
  FileList list;
  // Rows are indexed from zero, so the selection {1} below picks b.txt.
  test::Fill(list, {{"\\{app}\\", "a.txt", 1}, {"\\{app}\\", "b.txt", 1}});
  LanguageTexts texts;
  test::MessageRecorder messages;

  // A folder with a file inside sits where the list goes, so the old list cannot be removed.
  test::WriteFile(root / "W/FilesList.txt/blocker", "a folder where the list goes");
  BeginResult blocked = BeginExtraction(input, {}, list, {1}, "UTF-8", texts, messages);
  EXPECT_FALSE(blocked.started);
  // The job does not start and Msg2 is the only message.
  EXPECT_EQ(messages.Texts(), Strings{texts.Get("Msg2")});

  // Clearing the blocker lets the next begin write the list.
  std::filesystem::remove_all(root / "W/FilesList.txt");
  BeginResult begun = BeginExtraction(input, {}, list, {1}, "UTF-8", texts, messages);
  EXPECT_TRUE(begun.started);
  // Only the selected row is written, without the leading backslash that Fill was given, and ended
  // by CR LF.
  EXPECT_EQ(test::ReadFile(root / "W/FilesList.txt"), "{app}\\b.txt\r\n");
  EndExtraction(input.workFolder, texts, messages);
  EXPECT_FALSE(test::Exists(root / "W/FilesList.txt"));
  // Across both begins and the end, the only message shown is the first begin's Msg2.
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace tavrix
