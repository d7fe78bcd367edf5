// Which entries a run takes: masks without letter case, or the program's exact names (-l).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "innounp/options.h"
#include "innounp/selection.h"

namespace {

using tavrix::innounp::NameMatch;
using tavrix::innounp::ParseOptions;
using tavrix::innounp::Selection;
using Strings = std::vector<std::string>;

// Entries whose names are masks of each other or differ only in letter case.
const Strings kEntries = {"{app}\\star*.txt", "{app}\\starX.txt", "{app}\\q?.txt",     "{app}\\qq.txt",
                          "{app}\\Case.txt",  "{app}\\case.txt",  "{app}\\sub\\Case.txt", "install_script.iss"};

// One row of the selection table: the names given under one match mode and an optional -c folder,
// and the entries expected back.
struct SelectionCase {
  const char* name;
  NameMatch match;
  const char* folder;  // -c
  Strings names;
  Strings taken;  // as written: below the -c folder
};

// Lets gtest show a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectionTakes : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTakes, ExactlyTheseEntries) {
  const SelectionCase& c = GetParam();
  // One Selection serves the whole case; an empty result from Take means the entry is left out,
  // otherwise it holds the path as written below the folder.
  const Selection selection(c.folder, c.names, c.match);
  Strings taken;
  // Walking kEntries in order makes `taken` follow entry order, not the order of the names. For
  // example, ExactTakesOnlyTheNamed names star*, Case, q? but expects star*, q?, Case.
  for (const std::string& path : kEntries)
    if (auto below = selection.Take(path)) taken.push_back(*below);
  EXPECT_EQ(taken, c.taken);
}

// The last argument names each test after the case's name field, so those names must be unique and
// usable as gtest test names.
INSTANTIATE_TEST_SUITE_P(
    StandIn, SelectionTakes,
    ::testing::Values(
        // A typed list keeps masks and letter case blind.
        SelectionCase{"MaskTakesItsMatches", NameMatch::kMasks, "", {"{app}\\star*.txt"},
                      {"{app}\\star*.txt", "{app}\\starX.txt"}},
        SelectionCase{"NameTakesOtherCase", NameMatch::kMasks, "", {"{app}\\case.txt"},
                      {"{app}\\Case.txt", "{app}\\case.txt"}},
        SelectionCase{"NoMasksTakeAll", NameMatch::kMasks, "", {}, kEntries},
        // The program's lists take the named entries and no other.
        SelectionCase{"ExactTakesOnlyTheNamed", NameMatch::kExact, "",
                      {"{app}\\star*.txt", "{app}\\Case.txt", "{app}\\q?.txt"},
                      {"{app}\\star*.txt", "{app}\\q?.txt", "{app}\\Case.txt"}},
        SelectionCase{"ExactCaseCounts", NameMatch::kExact, "", {"{app}\\QQ.txt", "{APP}\\case.txt"}, {}},
        SelectionCase{"ExactHasNoWildcards", NameMatch::kExact, "", {"{app}\\*", "{app}\\q?.txt"}, {"{app}\\q?.txt"}},
        SelectionCase{"ExactWithoutNamesTakesNothing", NameMatch::kExact, "", {}, {}},
        SelectionCase{"ExactBelowTheFolder", NameMatch::kExact, "{app}\\", {"Case.txt", "{app}\\star*.txt"},
                      {"star*.txt", "Case.txt"}},
        SelectionCase{"ExactFolderCaseCounts", NameMatch::kExact, "{APP}\\", {"{app}\\Case.txt"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same "-l" text is read as the exact-names switch only before the installer path; after it,
// the text is taken as a mask.
TEST(Options, ExactNamesIsASwitchBeforeTheInstallerAndANameAfterIt) {
  const auto before = ParseOptions({"-x", "-l", "-a", "setup.exe", "@list.txt"});
  EXPECT_TRUE(before.error.empty()) << before.error;
  EXPECT_TRUE(before.exactNames);
  // An argument starting with '@' is a list file; it is recorded without the '@'.
  EXPECT_EQ(before.listFiles, Strings{"list.txt"});

  const auto after = ParseOptions({"-x", "setup.exe", "-l"});
  EXPECT_FALSE(after.exactNames);
  // Here "-l" lands among the masks as plain text, and exactNames keeps its default of false.
  EXPECT_EQ(after.masks, Strings{"-l"});
}

}  // namespace
