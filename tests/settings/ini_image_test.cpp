#include <gtest/gtest.h>

#include "settings/ini_image.h"

namespace tavrix {
namespace {

TEST(IniImage, ReadsByTheFileRules) {
  const IniImage image = IniImage::Parse(
      "stray=before any section\r\n"
      "  [ Options ]  \r\n"
      "\t MainWidth =  800 \r\n"
      "; MainHeight=1\r\n"
      "\r\n"
      "no equals sign here\n"
      "Path=C:\\a=b\r"
      "Quoted=\"kept\"\n"
      "[options]\n"
      "MainHeight=600\n"
      "MainWidth=1\n");
  EXPECT_EQ(image.Value("OPTIONS", "mainwidth"), "800");  // first of a duplicate key wins
  EXPECT_EQ(image.Value("Options", "MainHeight"), "600");  // a repeated section joins the first
  EXPECT_EQ(image.Value("Options", "Path"), "C:\\a=b");    // split at the first '='
  EXPECT_EQ(image.Value("Options", "Quoted"), "\"kept\""); // no quoting rules
  EXPECT_FALSE(image.Value("Options", "stray"));
  EXPECT_FALSE(image.Value("Options", "; MainHeight"));
  ASSERT_EQ(image.Sections().size(), 1u);
}

TEST(IniImage, WritesSectionsInCreationOrderAndKeepsKeyPlaces) {
  IniImage image = IniImage::Parse("[B]\r\nx=1\r\nraw line\r\ny=2\r\n");
  image.SetValue("b", "X", "10");
  image.SetValue("A", "k", "v");
  image.SetValue("B", "z", "");
  EXPECT_EQ(image.Serialize(), "[B]\r\nx=10\r\nraw line\r\ny=2\r\nz=\r\n\r\n[A]\r\nk=v\r\n\r\n");
  // Writing what was read gives the same text again.
  EXPECT_EQ(IniImage::Parse(image.Serialize()).Serialize(), image.Serialize());
}

TEST(IniImage, ListSectionsTakeEveryLineInOrder) {
  IniImage image = IniImage::Parse("[MRUList]\n5=/b.exe\n0=/a.exe\n/plain.exe\n;comment\nx=\n");
  EXPECT_EQ(image.ListEntries("mrulist"),
            (std::vector<std::string>{"/b.exe", "/a.exe", "/plain.exe", ""}));
  image.WriteList("MRUList", {"/new.exe"});
  EXPECT_EQ(image.Serialize(), "[MRUList]\r\n0=/new.exe\r\n\r\n");
  image.WriteList("MRUList", {});
  EXPECT_TRUE(image.HasSection("MRUList"));  // an empty list leaves an empty section
  image.EraseSection("mrulist");
  EXPECT_FALSE(image.HasSection("MRUList"));
}

TEST(IniImage, SectionsStayFoundAfterOneIsErased) {
  IniImage image = IniImage::Parse("[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n");
  image.EraseSection("b");
  EXPECT_FALSE(image.HasSection("B"));
  EXPECT_EQ(image.Value("c", "K"), "3");  // a later section moved up is still found
  image.SetValue("B", "k", "4");         // and a new one goes to the end, once
  image.SetValue("b", "j", "5");
  ASSERT_EQ(image.Sections().size(), 3u);
  EXPECT_EQ(image.Sections().back().lines.size(), 2u);
}

TEST(IniImage, ToleratesBinaryAndEmptyInput) {
  EXPECT_TRUE(IniImage::Parse("").Sections().empty());
  std::string junk("\0\xff[\x01]\n=\n[]\n[S]\n\0=\0\n", 20);
  const IniImage image = IniImage::Parse(junk);
  EXPECT_NO_THROW(image.Serialize());
}

}  // namespace
}  // namespace tavrix
