// A hostile package cannot make the stand-in write outside the target folder, write
// through what is planted there, or forge lines of its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "contents/listing_parser.h"
#include "contents/type_icon_index.h"
#include "package/package_writer.h"
#include "unpacker/failure_table.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kHostileNames = {
    "..\\..\\evil.txt",        "{app}\\..\\..\\..\\escape.txt", "{app}/../../slash-escape.txt",
    "/tmp/tavrix-absolute.txt", "..",                          "{app}\\..",
    "{app}\\ok.txt",
};

// A package of one payload under every name given; encrypted with the password "pw".
fs::path PackageOfNames(const fs::path& folder, const std::vector<std::string>& names) {
  tavrix::package::WriteSpec plan;
  plan.script = "[Setup]\r\nAppName=Hostile\r\n";
  plan.password = "pw";
  plan.items.push_back({[](std::string& b, std::string&) { b = "payload"; return true; }, true});
  for (const auto& name : names) plan.entries.push_back({name, "2020.01.01 00:00", 0});
  std::string error;
  const fs::path path = folder / "hostile.exe";
  EXPECT_TRUE(tavrix::package::WritePackage(plan, path.string(), error)) << error;
  return path;
}

fs::path HostilePackage(const fs::path& folder) { return PackageOfNames(folder, kHostileNames); }

// Lines that start, after blanks, with a digit: the rows of a listing, the count of -k.
std::vector<std::string> CountedLines(const std::string& output) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') found.push_back(line);
  }
  return found;
}

// The names of the listing's rows.
std::vector<std::string> ListedNames(const std::string& output) {
  std::vector<std::string> names;
  for (const auto& line : CountedLines(output)) names.push_back(line.size() >= 30 ? line.substr(30) : line);
  return names;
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
  TempFolder outer;
  const fs::path work = outer.Dir() / "a" / "b";
  fs::create_directories(work);
  HostilePackage(outer.Dir());
  const auto run = RunStandIn(Expand(GetParam(), (work / "out").string() + "/") +
                              " \"" + (outer.Dir() / "hostile.exe").string() + "\"");
  // Outside the target only the package itself and the folders around it.
  for (const auto& f : FilesBelow(outer.Dir()))
    EXPECT_TRUE(f == "hostile.exe" || f.rfind("a/b/out/", 0) == 0) << f << "\n" << run.output;
  EXPECT_FALSE(fs::exists("/tmp/tavrix-absolute.txt"));
  EXPECT_NE(run.output.find("unsafe file name"), std::string::npos) << run.output;
  EXPECT_FALSE(tavrix::FindFailures(run.output).empty()) << run.output;
}

INSTANTIATE_TEST_SUITE_P(StandIn, Hostile,
                         ::testing::Values(R"( -x -a -y -b -d"<W>")", R"( -e -a -y -b -d"<W>")",
                                           R"( -x -a -y -b -d"<W>" -c"{app}")"));

TEST(HostileTree, ALinkPlantedInTheTargetIsNotFollowed) {
  TempFolder work;
  fs::create_directories(work.Dir() / "out");
  fs::create_directories(work.Dir() / "elsewhere");
  fs::create_directory_symlink(work.Dir() / "elsewhere", work.Dir() / "out" / "{app}");
  HostilePackage(work.Dir());
  const auto run =
      RunStandIn(Expand(R"( -x -a -y -b -p"pw" -d"<W>out/" "<W>hostile.exe" {app}\ok.txt)", work.Path()));
  EXPECT_TRUE(fs::is_empty(work.Dir() / "elsewhere")) << run.output;
  EXPECT_NE(run.output.find("Setup was unable to create the directory"), std::string::npos) << run.output;
}

TEST(HostileTree, AHardLinkPlantedInTheTargetIsReplacedNotWrittenThrough) {
  TempFolder work;
  fs::create_directories(work.Dir() / "out/{app}");
  WriteFile(work.Dir() / "precious.txt", "precious");
  fs::create_hard_link(work.Dir() / "precious.txt", work.Dir() / "out/{app}/ok.txt");
  HostilePackage(work.Dir());
  const auto run =
      RunStandIn(Expand(R"( -x -a -y -b -p"pw" -d"<W>out/" "<W>hostile.exe" {app}\ok.txt)", work.Path()));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFile(work.Dir() / "precious.txt"), "precious");
  EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/ok.txt"), "payload");
  // Nothing of the temporary name it was written under is left.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work.Dir() / "out/{app}")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"ok.txt"});
}

// Names the installer list could not show as the stand-in would write them, or that would
// forge lines of its output, are refused in every command.
struct UnsafeName {
  const char* label;
  std::string name;
};

void PrintTo(const UnsafeName& c, std::ostream* os) { *os << c.label; }

class UnsafeNames : public ::testing::TestWithParam<UnsafeName> {};

TEST_P(UnsafeNames, AreNeitherListedNorWritten) {
  TempFolder work;
  PackageOfNames(work.Dir(), {GetParam().name, "{app}\\ok.txt"});

  const auto listing = RunStandIn(Expand(R"( -v -a "<W>hostile.exe")", work.Path()));
  EXPECT_EQ(ListedNames(listing.output), (std::vector<std::string>{"{app}\\ok.txt", "install_script.iss"}))
      << listing.output;
  EXPECT_NE(listing.output.find("unsafe file name"), std::string::npos) << listing.output;
  EXPECT_TRUE(tavrix::FindFailures(listing.output).empty()) << listing.output;
  // The program's listing parser counts the entry it was not shown.
  tavrix::FileList list;
  tavrix::TypeIconIndex icons;
  const tavrix::ListingFill fill = tavrix::FillFileList(listing.output, list, icons);
  EXPECT_EQ(fill.entries, 2u) << listing.output;
  EXPECT_EQ(fill.unsafeNames, 1u) << listing.output;

  const auto encrypted = RunStandIn(Expand(R"( -k -a "<W>hostile.exe")", work.Path()));
  EXPECT_NE(encrypted.output.find("\n{app}\\ok.txt\n1 file(s) are encrypted\n"), std::string::npos) << encrypted.output;
  EXPECT_EQ(CountedLines(encrypted.output), std::vector<std::string>{"1 file(s) are encrypted"}) << encrypted.output;

  const auto extraction = RunStandIn(Expand(R"( -x -a -y -b -p"pw" -d"<W>out/" "<W>hostile.exe")", work.Path()));
  EXPECT_EQ(FilesBelow(work.Dir() / "out"), (std::vector<std::string>{"install_script.iss", "{app}/ok.txt"}))
      << extraction.output;
  EXPECT_NE(extraction.output.find("unsafe file name, skipped"), std::string::npos) << extraction.output;
  EXPECT_FALSE(tavrix::FindFailures(extraction.output).empty()) << extraction.output;
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, UnsafeNames,
    ::testing::Values(
        UnsafeName{"ForgedListingRow", "{app}\\x.txt\r\n    999999  2015.01.01 00:00  {app}\\fake.exe"},
        UnsafeName{"ForgedEncryptedCount", "{app}\\x.txt\n999 file(s) are encrypted"},
        UnsafeName{"Tab", "{app}\\a\tb.txt"},
        UnsafeName{"Slash", "{app}/sub/slash.txt"},
        UnsafeName{"Empty", ""},
        UnsafeName{"EmptyFileName", "{app}\\"},
        UnsafeName{"EmptyFolderName", "{app}\\\\double.txt"},
        UnsafeName{"Dot", "{app}\\.\\dot.txt"},
        UnsafeName{"DotDot", "{app}\\..\\up.txt"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

// After the installer, an argument that looks like a switch or a list file is a name once a
// name has come, and any switch but -c is a name too: an entry called "-d.." never moves the
// target, and "@x" is never read as a list.
TEST(SwitchLikeNames, AreNamesAfterTheInstaller) {
  struct Case {
    const char* label;
    std::string names;  // what follows the installer
    std::vector<std::string> written;
  } cases[] = {
      {"DashD", R"("-d..")", {"-d.."}},
      {"DashY", R"(-c"" "-y")", {"-y"}},
      {"At", R"("{app}\ok.txt" "@x")", {"@x", "{app}/ok.txt"}},
      {"SwitchAfterAName", R"("{app}\ok.txt" -d"/tmp")", {"{app}/ok.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder work;
    PackageOfNames(work.Dir(), {"-d..", "-y", "@x", "{app}\\ok.txt"});
    const auto run = RunStandIn(Expand(R"( -x -a -b -p"pw" -d"<W>out/" "<W>hostile.exe" )", work.Path()) + c.names);
    EXPECT_EQ(FilesBelow(work.Dir() / "out"), c.written) << run.output;
    for (const auto& f : FilesBelow(work.Dir()))
      EXPECT_TRUE(f == "hostile.exe" || f.rfind("out/", 0) == 0) << f << "\n" << run.output;
  }
}
