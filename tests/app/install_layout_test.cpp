#include "app/install_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrix {
namespace {

// When the helper is in both places, the program's own folder wins; the library folder is used
// only when it alone holds the helper. With neither, the program folder is returned. Each case
// runs with and without a trailing slash, and both must give a folder ending in '/'.
TEST(HelperFolder, BesideTheProgramFirstThenTheInstalledLibraryFolder) {
  const struct {
    std::set<std::string> files;
    std::string expected;
  } cases[] = {
      {{"/build/bin/innounp.exe", "/build/lib/tavrix/innounp.exe"}, "/build/bin/"},
      {{"/build/lib/tavrix/innounp.exe"}, "/build/lib/tavrix/"},
      {{}, "/build/bin/"},  // nothing anywhere: the program's folder, which then reports it
  };
  for (const auto& c : cases) {
    auto exists = [&](const std::string& path) { return c.files.count(path) > 0; };
    EXPECT_EQ(HelperFolder("/build/bin", "innounp.exe", exists), c.expected);
    EXPECT_EQ(HelperFolder("/build/bin/", "innounp.exe", exists), c.expected);
  }
}

}  // namespace
}  // namespace tavrix
