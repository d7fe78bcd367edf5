/*
 * Tests for reading a program file's icon: `IconOf` wraps the bytes in a `MemorySource` and asks
 * `FindLargestIcon` for the best image of the icon group that `BuildPeWithIcons` writes. The first
 * test checks which image is chosen and the exact bytes handed back, both for a bitmap and for a
 * PNG. A set of damaged files must give no icon at all. Truncated and randomly changed files must
 * only return, and any icon they still yield must stay within a size bound.
 */
#include "contents/pe_icon.h"

#include <gtest/gtest.h>

#include <random>

#include "support/icon_fixture.h"

namespace tavrix {
namespace {

using testing::BitmapIconImage;
using testing::BuildPeWithIcons;
using testing::IconImage;

std::optional<PeIcon> IconOf(const std::string& file) {
  MemorySource source(file);
  return FindLargestIcon(source);
}

// Starts with the PNG file signature and is padded with 64 filler bytes, so a PNG image can be
// checked by exact equality.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'p');

// The largest image wins, by its area, then by its colours; a bitmap comes wrapped as an
// .ico file of one image, a PNG as it is.
TEST(PeIcon, PicksTheLargestImageOfTheGroup) {
  const std::string small = BitmapIconImage(16), large = BitmapIconImage(32);
  // Two entries share the width 32, one with 8 bits and one with 32. The colours decide between
  // them, so the expected image has 32 in its bits field.
  const auto bitmap = IconOf(BuildPeWithIcons({{16, 32, 1, small}, {32, 8, 2, large}, {32, 32, 3, large}}));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->format, PeIcon::Format::Ico);
  EXPECT_EQ(bitmap->width, 32);
  EXPECT_EQ(bitmap->bytes.size(), 22 + large.size());
  EXPECT_EQ(bitmap->bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(bitmap->bytes[6], char(32));
  EXPECT_EQ(LoadU16(bitmap->bytes.data() + 12), 32);         // bits
  EXPECT_EQ(LoadU32(bitmap->bytes.data() + 14), large.size());  // image bytes
  EXPECT_EQ(LoadU32(bitmap->bytes.data() + 18), 22u);           // image offset
  EXPECT_EQ(bitmap->bytes.substr(22), large);

  // The 256-wide PNG beats the 48-wide bitmap and is returned as is, with no .ico header around
  // it.
  const auto png = IconOf(BuildPeWithIcons({{48, 32, 1, BitmapIconImage(48)}, {256, 32, 2, kPng}}));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->format, PeIcon::Format::Png);
  EXPECT_EQ(png->width, 256);
  EXPECT_EQ(png->bytes, kPng);
}

// `name` becomes the test's name through the lambda of the instantiation below, so it must be a
// valid identifier.
struct IconDamage {
  const char* name;
  std::string file;
};

class PeIconDamage : public ::testing::TestWithParam<IconDamage> {};

TEST_P(PeIconDamage, GivesNoIcon) { EXPECT_FALSE(IconOf(GetParam().file)); }

// The case names state the damage each file carries. Every case must give an empty result rather
// than a partial icon.
INSTANTIATE_TEST_SUITE_P(
    Hostile, PeIconDamage,
    ::testing::Values(
        IconDamage{"NotAProgram", std::string(4096, 'A')},
        IconDamage{"NoResources", testing::BuildPe("")},
        IconDamage{"OnlyAVersionResource", testing::BuildPeWithComments("Inno Setup")},
        IconDamage{"ImageMissing", BuildPeWithIcons({{32, 32, 7, BitmapIconImage(32)}}, -1, {7})},
        IconDamage{"ImageShorterThanTheGroupSays",
                   BuildPeWithIcons({{32, 32, 1, BitmapIconImage(32), 5000}})},
        IconDamage{"ImageSizeBeyondAnyIcon", BuildPeWithIcons({{32, 32, 1, BitmapIconImage(32), 0xFFFFFFF0u}})},
        IconDamage{"ImageNeitherPngNorBitmap", BuildPeWithIcons({{32, 32, 1, std::string(200, '\xEE')}})},
        IconDamage{"GroupCountsMoreThanItHolds", BuildPeWithIcons({}, 60000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeIcon, SurvivesEveryTruncationAndRandomDamage) {
  const std::string good = BuildPeWithIcons({{16, 32, 1, BitmapIconImage(16)}, {48, 32, 2, BitmapIconImage(48)}});
  ASSERT_TRUE(IconOf(good));
  // Cuts the file at every seventh length. The results are ignored: each call only has to return.
  for (std::size_t n = 0; n < good.size(); n += 7) IconOf(good.substr(0, n));
  // A fixed seed makes every round repeat the same way on each run.
  std::mt19937 random(20261215);
  for (int round = 0; round < 2000; ++round) {
    std::string file = good;
    // Changes one to eight bytes, all within the first 0x400 bytes of the file.
    for (int k = 1 + int(random() % 8); k > 0; --k) file[random() % 0x400] = char(random());
    if (auto icon = IconOf(file)) {
      // An icon that still comes out may be no larger than one .ico header plus 1 MiB of image.
      EXPECT_LE(icon->bytes.size(), 22u + (1u << 20));
    }
  }
}

}  // namespace
}  // namespace tavrix
