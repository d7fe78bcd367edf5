#include <gtest/gtest.h>

#include <stdexcept>

#include "settings/setting_access.h"

namespace tavrix {
namespace {

// Each key read with nothing stored, with a stored value, and with a malformed one: the
// kind and the one default come from the key table.
TEST(SettingReader, KindAndDefaultComeFromTheTable) {
  SystemColors colors;
  colors.highlight = {1, 2, 3};
  const IniImage empty = IniImage::Parse("");
  const IniImage stored = IniImage::Parse(
      "[Options]\nMainWidth=800\nMainZoomed=2\nDnDAsyncTT=2\nLastOpenDir=\n[Custom]\nWineLauncher=\n"
      "MainSelModeColor=#0A0B0C\nMainGaugeHeight=x\n");
  const SettingReader none(empty, colors), some(stored, colors);

  EXPECT_EQ(none.Integer("Options", "MainWidth"), 775);
  EXPECT_EQ(some.Integer("Options", "MainWidth"), 800);
  EXPECT_EQ(some.Integer("Custom", "MainGaugeHeight"), 4);  // malformed: the default
  EXPECT_EQ(none.Integer("Options", "MainLeft", 123), 123);   // the centring rule's value
  EXPECT_FALSE(some.Flag("Options", "MainZoomed"));           // on only at 1
  EXPECT_TRUE(some.Flag("Options", "DnDAsyncTT"));            // on unless 0
  EXPECT_TRUE(none.Flag("Options", "LoadDirNames"));
  EXPECT_EQ(none.Text("Custom", "WineLauncher"), "wine");
  EXPECT_EQ(some.Text("Custom", "WineLauncher"), "wine");  // empty reads as missing
  EXPECT_EQ(none.Colour("Custom", "MainSelModeColor"), (Rgb{1, 2, 3}));
  EXPECT_EQ(some.Colour("Custom", "MainSelModeColor"), (Rgb{10, 11, 12}));
  EXPECT_EQ(DefaultInteger("Options", "InnoDTCRBufferSize"), 165000);
}

TEST(SettingReader, KeyMissingFromTheTableIsRefused) {
  IniImage image = IniImage::Parse("");
  const SettingReader reader(image, SystemColors{});
  EXPECT_THROW(reader.Integer("Options", "NoSuchKey"), std::logic_error);
  EXPECT_THROW(WriteFlag(image, "Options", "NoSuchKey", true), std::logic_error);
  WriteFlag(image, "Options", "MainZoomed", true);
  WriteInteger(image, "Options", "MainWidth", 640);
  EXPECT_EQ(image.Value("Options", "MainZoomed"), "1");
  EXPECT_EQ(image.Value("Options", "MainWidth"), "640");
}

}  // namespace
}  // namespace tavrix
