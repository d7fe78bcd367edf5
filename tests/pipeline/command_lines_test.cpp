// The open's unpacker command lines.
#include <gtest/gtest.h>

#include "unpacker/command_lines.h"

namespace tavrix {
namespace {

// Each command puts the unpacker name first and the installer path in double quotes. The script
// command adds -x -m -a -y, the work folder after -d, and the name of the file to extract.
TEST(CommandLines, TextsOfTheOpen) {
  EXPECT_EQ(DetailsCommand("innounp.exe", "/s/a b.exe", false), "innounp.exe \"/s/a b.exe\"");
  EXPECT_EQ(DetailsCommand("innounp.exe", "/s/a.exe", true), "innounp.exe -m \"/s/a.exe\"");
  EXPECT_EQ(ListingCommand("innounp.exe", "/s/a.exe", false), "innounp.exe -v -a \"/s/a.exe\"");
  EXPECT_EQ(ListingCommand("innounp.exe", "/s/a.exe", true), "innounp.exe -v -m -a \"/s/a.exe\"");
  EXPECT_EQ(ScriptCommand("innounp.exe", "/s/a.exe", "/w/"),
            "innounp.exe -x -m -a -y -d\"/w/\" \"/s/a.exe\" install_script.iss");
  // The embedded-files command points -d at the LSL folder, then adds -c"embedded\" and the list
  // file after @.
  EXPECT_EQ(EmbeddedFilesCommand("innounp.exe", "/in/demo.exe", "/tmp/w/LSL/", "/tmp/w/LSList.txt"),
            R"(innounp.exe -x -m -a -y -d"/tmp/w/LSL/" "/in/demo.exe" -c"embedded\" @"/tmp/w/LSList.txt")");
}

// Each builder returns a value that tests false when the installer, work-folder or list path
// contains a double quote.
TEST(CommandLines, DoubleQuoteInAPathIsRefused) {
  const std::string odd = "/s/a\" -d\"/elsewhere.exe";
  EXPECT_FALSE(DetailsCommand("innounp.exe", odd, false));
  EXPECT_FALSE(ListingCommand("innounp.exe", odd, true));
  EXPECT_FALSE(ScriptCommand("innounp.exe", odd, "/w/"));
  EXPECT_FALSE(ScriptCommand("innounp.exe", "/s/a.exe", "/w\"/"));
  EXPECT_FALSE(EmbeddedFilesCommand("innounp.exe", odd, "/w/L/", "/w/l.txt"));
  EXPECT_FALSE(EmbeddedFilesCommand("innounp.exe", "/s/a.exe", "/w/L/", "/w\"/l.txt"));
}

}  // namespace
}  // namespace tavrix
