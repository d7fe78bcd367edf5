/*
 * Checks that FileListBytes turns list paths into bytes of the unpacker's code page, ending each
 * path with CR LF, and that WriteFileList refuses to write through a symbolic link while
 * RemoveFileList removes the list and also succeeds when there is none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "extract/files_list_file.h"
#include "extract_fixture.h"

namespace tavrix {
namespace {

TEST(FileList, BytesInTheUnpackersCodePageWithCrLf) {
  // Paths are given in UTF-8; the pair D0 94 becomes one byte in each single-byte code page, and
  // in UTF-16LE every character and the CR LF take two bytes each.
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::string codePage;
    std::string bytes;
  } cases[] = {
      {"SameCodePage", {"{app}\\a.txt", "{app}/b c.txt"}, "UTF-8", "{app}\\a.txt\r\n{app}/b c.txt\r\n"},
      {"Cyrillic", {"{app}\\\xD0\x94.txt"}, "CP1251", "{app}\\\xC4.txt\r\n"},
      {"OemCyrillic", {"{app}\\\xD0\x94.txt"}, "CP866", "{app}\\\x84.txt\r\n"},
      {"AsciiInAWideCodePage", {"a"}, "UTF-16LE", std::string("a\0\r\0\n\0", 6)},
      {"Empty", {}, "CP866", ""},
  };
  // The case name is streamed with the failure so the failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(FileListBytes(c.paths, c.codePage), c.bytes) << c.name;
}

TEST(FileList, WrittenWithoutFollowingALinkAndRemoved) {
  test::TempFolder temp;
  test::WriteFile(temp / "target", "keep");
  // The list's name is a link to another file; the write must fail and leave that file's "keep"
  // untouched.
  ASSERT_EQ(symlink((temp / "target").c_str(), (temp / "FilesList.txt").c_str()), 0);
  EXPECT_FALSE(WriteFileList(temp / "FilesList.txt", {"a"}, "UTF-8"));
  EXPECT_EQ(test::ReadFile(temp / "target"), "keep");

  // Removing the link clears the name, so the next write makes a real file there.
  ASSERT_TRUE(RemoveFileList(temp / "FilesList.txt"));
  ASSERT_TRUE(WriteFileList(temp / "FilesList.txt", {"a", "b"}, "UTF-8"));
  EXPECT_EQ(test::ReadFile(temp / "FilesList.txt"), "a\r\nb\r\n");
  EXPECT_TRUE(RemoveFileList(temp / "FilesList.txt"));
  EXPECT_FALSE(test::Exists(temp / "FilesList.txt"));
  EXPECT_TRUE(RemoveFileList(temp / "FilesList.txt"));  // nothing there is fine
}

}  // namespace
}  // namespace tavrix
