/*
 * Checks the recent-files list through its public calls: newest-first order capped at nine paths,
 * a path listed once whatever its letter case, pruning by an existence predicate, and housekeeping
 * items that exist only while a path is listed. Opened builds a list from a run of opens, calling
 * AddHousekeeping after each Add. The last test pins item names to the FNV-1a hash plus an
 * injected random number.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/recent_files.h"
#include "contents/fnv_hash.h"

using tavrix::RecentFiles;
using Paths = std::vector<std::string>;

namespace {

// Each path goes in with the second argument false and is followed by AddHousekeeping, so each
// test starts from a list that already carries its housekeeping items.
RecentFiles Opened(const Paths& paths) {
  RecentFiles recent;
  for (const auto& p : paths) {
    recent.Add(p, false);
    recent.AddHousekeeping();
  }
  return recent;
}

}  // namespace

TEST(RecentFiles, NewestFirstAndTheTenthDropsTheOldest) {
  Paths opened;
  for (int i = 1; i <= 10; ++i) opened.push_back("/i/setup" + std::to_string(i) + ".exe");
  RecentFiles recent = Opened(opened);
  ASSERT_EQ(recent.Paths().size(), 9u);
  EXPECT_EQ(recent.Paths().front(), "/i/setup10.exe");
  EXPECT_EQ(recent.Paths().back(), "/i/setup2.exe");
  // Twelve menu items for nine paths: the housekeeping items add three.
  EXPECT_EQ(recent.MenuItemCount(), 12u);
}

TEST(RecentFiles, ReopeningAListedPathKeepsTheOrderWhateverItsLetterCase) {
  RecentFiles recent = Opened({"/i/a.exe", "/i/b.exe"});
  // "/I/A.EXE" matches the listed "/i/a.exe", so nothing is added and the older entry is not moved
  // to the front.
  recent.Add("/I/A.EXE", false);
  EXPECT_EQ(recent.Paths(), (Paths{"/i/b.exe", "/i/a.exe"}));
}

TEST(RecentFiles, APathWithAnAmpersandIsListedOnce) {
  RecentFiles recent = Opened({"/i/other.exe", "/home/u/Tom & Jerry/setup.exe"});
  recent.Add("/home/u/Tom & Jerry/setup.exe", false);
  recent.Add("/home/u/Tom & Jerry/setup.exe", false);
  EXPECT_EQ(recent.Paths(), (Paths{"/home/u/Tom & Jerry/setup.exe", "/i/other.exe"}));
}

TEST(RecentFiles, LoadingAFullSavedListNeverGrowsPastNinePaths) {
  RecentFiles recent;
  // Twelve saved paths go in with the second argument true, yet one more open still leaves nine,
  // the new one first.
  for (int i = 1; i <= 12; ++i) recent.Add("/s/" + std::to_string(i) + ".exe", true);
  recent.AddHousekeeping();
  recent.Add("/new.exe", false);
  EXPECT_EQ(recent.Paths().size(), 9u);
  EXPECT_EQ(recent.Paths().front(), "/new.exe");
}

TEST(RecentFiles, ClearNonExistentWithAllMissingLeavesAnEmptyMenu) {
  RecentFiles recent = Opened({"/gone/a.exe", "/gone/b.exe"});
  recent.ClearNonExistent([](const std::string&) { return false; });
  EXPECT_EQ(recent.MenuItemCount(), 0u);
  EXPECT_FALSE(recent.HasHousekeeping());

  recent = Opened({"/a.exe", "/gone.exe", "/b.exe"});
  recent.ClearNonExistent([](const std::string& p) { return p != "/gone.exe"; });
  EXPECT_EQ(recent.Paths(), (Paths{"/b.exe", "/a.exe"}));
  EXPECT_TRUE(recent.HasHousekeeping());
}

TEST(RecentFiles, RemovingTheLastPathDropsTheHousekeepingItems) {
  RecentFiles recent = Opened({"/a.exe"});
  recent.Remove("/a.exe");
  EXPECT_EQ(recent.MenuItemCount(), 0u);
}

TEST(RecentFiles, ItemNamesAreFnvHashPlusRandomBelow9999) {
  EXPECT_EQ(tavrix::Fnv1a32(""), 2166136261u);
  EXPECT_EQ(tavrix::Fnv1a32("a"), 0xE40C292Cu);
  RecentFiles recent;
  recent.SetRandomSource([] { return 10000u + 5u; });  // reduced below 9999
  recent.Add("a", false);
  // 10005 % 9999 is 6 and the hash of "a" is 3826002220, so the expected name is
  // r_name_3826002226; the ull literal keeps the sum from wrapping at 32 bits.
  EXPECT_EQ(recent.Items().front().name, "r_name_" + std::to_string(0xE40C292Cull + (10005 % 9999)));
}
