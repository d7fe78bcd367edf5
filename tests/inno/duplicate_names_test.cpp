// Files for one destination name: which copy the installer leaves in place, and the names
// the other copies are listed under.
#include <gtest/gtest.h>

#include "innounp/inno/output/duplicate_names.h"

using namespace tavrix::inno;

namespace {

// One entry's side of a comparison: Fill puts the flags and contentsDiffer into FileEntry and the
// version, time (default 100) and checksum (default "a") into FileLocation.
struct Copy {
  std::vector<std::string> flags;
  std::optional<std::uint64_t> version;
  std::int64_t time = 100;
  std::string checksum = "a";
  bool contentsDiffer = false;
};

struct ReplaceCase {
  const char* name;
  Copy existing, incoming;
  bool replaces;
};

// Rows list existing then incoming as {flags, version, time, checksum, contentsDiffer}; equal
// versions 2 with contentsDiffer set replace only when the checksums differ, "a" against "b".
const ReplaceCase kReplaceCases[] = {
    {"newer version", {{}, 1}, {{}, 2}, true},
    {"older version", {{}, 2}, {{}, 1}, false},
    {"older version, ignoreversion", {{}, 2}, {{"ignoreversion"}, 1}, true},
    {"same version", {{}, 2}, {{}, 2}, false},
    {"same version, replacesameversion", {{}, 2}, {{"replacesameversion"}, 2}, true},
    {"same version, contents differ", {{}, 2, 100, "a"}, {{}, 2, 100, "b", true}, true},
    {"same version, same contents", {{}, 2, 100, "a"}, {{}, 2, 100, "a", true}, false},
    {"incoming without version", {{}, 2}, {{}, std::nullopt}, false},
    {"existing without version", {{}, std::nullopt}, {{}, 1}, true},
    {"neither versioned", {{}, std::nullopt}, {{}, std::nullopt}, true},
    {"neither versioned, older time", {{}, std::nullopt, 200}, {{"comparetimestamp"}, std::nullopt, 100}, false},
    {"neither versioned, newer time", {{}, std::nullopt, 100}, {{"comparetimestamp"}, std::nullopt, 200}, true},
    {"onlyifdoesntexist", {{}, 1}, {{"onlyifdoesntexist", "ignoreversion"}, 2}, false},
};

class InstallerReplacesCase : public ::testing::TestWithParam<ReplaceCase> {};

void Fill(const Copy& c, FileEntry& f, FileLocation& l) {
  f.flags = c.flags;
  f.replaceIfContentsDiffer = c.contentsDiffer;
  l.fileVersion = c.version;
  l.fileTime = c.time;
  l.checksum = c.checksum;
}

TEST_P(InstallerReplacesCase, DecidesAsTheInstaller) {
  const auto& c = GetParam();
  FileEntry ef, inf;
  FileLocation el, inl;
  Fill(c.existing, ef, el);
  Fill(c.incoming, inf, inl);
  // InstallerReplaces takes the incoming entry first and the existing one second.
  EXPECT_EQ(InstallerReplaces(inf, inl, ef, el), c.replaces) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, InstallerReplacesCase, ::testing::ValuesIn(kReplaceCases));

// Three entries for one name (and one name that already looks like a copy's): the kept
// one keeps the plain name whatever its place, the others are numbered by their place.
TEST(NameCopies, KeptCopyHasThePlainNameOthersTheirPlace) {
  SetupInfo s;
  // Each added entry points at its own location, so files[i].location is i.
  auto add = [&s](const char* destination, std::optional<std::uint64_t> version) {
    FileEntry f;
    f.destination = destination;
    f.location = static_cast<std::uint32_t>(s.locations.size());
    FileLocation l;
    l.fileVersion = version;
    s.files.push_back(f);
    s.locations.push_back(l);
  };
  add("{app}\\bass.dll", 2);
  add("{app}\\BASS.dll", 3);  // the newest: the installer keeps it
  add("{app}\\bass.dll", 1);
  add("{app}\\bass (copy 3).dll", std::nullopt);
  add("{app}\\readme", std::nullopt);
  add("{app}\\readme", std::nullopt);
  // Results come back in input order; bass.dll and BASS.dll count as one name, and the others are
  // numbered by their place among that name's entries, so the first readme gets "(copy 1)" and the
  // later, kept one the plain name.
  const auto listed = NameCopies(s, {0, 1, 2, 3, 4, 5});
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(listed[0].path, "{app}\\bass (copy 1).dll");
  EXPECT_EQ(listed[1].path, "{app}\\BASS.dll");
  // The kept version-3 entry is not flagged as replaced, while the version-1 entry it outranks is.
  EXPECT_FALSE(listed[1].replacedCopy);
  EXPECT_EQ(listed[2].path, "{app}\\bass (copy 6).dll");  // "(copy 3)" is taken
  EXPECT_TRUE(listed[2].replacedCopy);
  EXPECT_EQ(listed[3].path, "{app}\\bass (copy 3).dll");
  EXPECT_EQ(listed[4].path, "{app}\\readme (copy 1)");
  EXPECT_EQ(listed[5].path, "{app}\\readme");
}

}  // namespace
