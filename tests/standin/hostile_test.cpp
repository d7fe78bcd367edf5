// A hostile package cannot make the stand-in write outside the target folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "package/package_writer.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kHostileNames = {
    "..\\..\\evil.txt",        "{app}\\..\\..\\..\\escape.txt", "{app}/../../slash-escape.txt",
    "/tmp/tavrix-absolute.txt", "..",                          "{app}\\..",
    "{app}\\ok.txt",
};

fs::path HostilePackage(const fs::path& folder) {
  tavrix::package::WriteSpec plan;
  plan.script = "[Setup]\r\nAppName=Hostile\r\n";
  plan.items.push_back({[](std::string& b, std::string&) { b = "payload"; return true; }, false});
  for (const auto& name : kHostileNames) plan.entries.push_back({name, "2020.01.01 00:00", 0});
  std::string error;
  const fs::path path = folder / "hostile.exe";
  EXPECT_TRUE(tavrix::package::WritePackage(plan, path.string(), error)) << error;
  return path;
}

// Every regular file below `root`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

class Hostile : public ::testing::TestWithParam<const char*> {};

TEST_P(Hostile, NamesNeverLeadOutOfTheTarget) {
  ScratchFolder outer;
  const fs::path work = outer.Path() / "a" / "b";
  fs::create_directories(work);
  HostilePackage(outer.Path());
  const auto run = RunStandIn(Expand(GetParam(), (work / "out").string() + "/") +
                              " \"" + (outer.Path() / "hostile.exe").string() + "\"");
  // Outside the target only the package itself and the folders around it.
  for (const auto& f : FilesBelow(outer.Path()))
    EXPECT_TRUE(f == "hostile.exe" || f.rfind("a/b/out/", 0) == 0) << f << "\n" << run.output;
  EXPECT_FALSE(fs::exists("/tmp/tavrix-absolute.txt"));
  EXPECT_NE(run.output.find("unsafe file name"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(StandIn, Hostile,
                         ::testing::Values(R"( -x -a -y -b -d"<W>")", R"( -e -a -y -b -d"<W>")",
                                           R"( -x -a -y -b -d"<W>" -c"{app}")"));

TEST(HostileTree, ALinkPlantedInTheTargetIsNotFollowed) {
  ScratchFolder work;
  fs::create_directories(work.Path() / "out");
  fs::create_directories(work.Path() / "elsewhere");
  fs::create_directory_symlink(work.Path() / "elsewhere", work.Path() / "out" / "{app}");
  HostilePackage(work.Path());
  const auto run = RunStandIn(Expand(R"( -x -a -y -b -d"<W>out/" "<W>hostile.exe" {app}\ok.txt)", work.Text()));
  EXPECT_TRUE(fs::is_empty(work.Path() / "elsewhere")) << run.output;
  EXPECT_NE(run.output.find("Setup was unable to create the directory"), std::string::npos) << run.output;
}

TEST(HostileTree, AbsoluteNamesLandBelowTheTarget) {
  ScratchFolder work;
  HostilePackage(work.Path());
  RunStandIn(Expand(R"( -x -a -y -b -d"<W>out/" "<W>hostile.exe")", work.Text()));
  EXPECT_TRUE(fs::is_regular_file(work.Path() / "out/tmp/tavrix-absolute.txt"));
  EXPECT_TRUE(fs::is_regular_file(work.Path() / "out/{app}/ok.txt"));
}

}  // namespace
