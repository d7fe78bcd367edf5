/*
 * Table-driven checks of the small value helpers the settings use: integer and flag parsing, hex
 * colours, darkening and lightening, centring a window on a reference rectangle, and keeping a
 * stored window inside a work area. Each parameterised suite feeds its list of cases through one
 * test body.
 */
#include <gtest/gtest.h>

#include "settings/centering.h"
#include "settings/colors.h"
#include "settings/setting_values.h"

namespace tavrix {
namespace {

struct IntegerCase {
  const char* text;
  std::optional<int> value;
};
class IntegerText : public testing::TestWithParam<IntegerCase> {};
// Decimal, a leading minus, and $ or 0x/0X hexadecimal are accepted. A prefix without digits, a
// leading blank, trailing letters, a doubled minus or a value past the int range gives no value.
TEST_P(IntegerText, Parses) { EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(
    Kinds, IntegerText,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"-1", -1}, IntegerCase{"$1F", 31},
                    IntegerCase{"0x10", 16}, IntegerCase{"0X10", 16}, IntegerCase{"", std::nullopt},
                    IntegerCase{"12a", std::nullopt}, IntegerCase{"$", std::nullopt},
                    IntegerCase{"0x", std::nullopt}, IntegerCase{" 5", std::nullopt},
                    IntegerCase{"99999999999", std::nullopt}, IntegerCase{"--5", std::nullopt}));

// Key a holds 2: ReadFlagOnAt1 is off for it while ReadFlagUnless0 is on. The non-number d counts
// as on for ReadFlagUnless0. The last two lines show an empty stored value is returned as empty
// unless ReadText's final argument asks for the default instead.
TEST(SettingValues, FlagsOnAt1AndOnUnless0) {
  const IniImage image = IniImage::Parse("[S]\na=2\nb=0\nc=\nd=x\n");
  EXPECT_FALSE(ReadFlagOnAt1(image, "S", "a", true));
  EXPECT_TRUE(ReadFlagUnless0(image, "S", "a", false));
  EXPECT_FALSE(ReadFlagUnless0(image, "S", "b", true));
  EXPECT_TRUE(ReadFlagOnAt1(image, "S", "c", true));  // empty reads as the default
  EXPECT_TRUE(ReadFlagUnless0(image, "S", "d", true));
  EXPECT_EQ(ReadText(image, "S", "c", "def", true), "def");
  EXPECT_EQ(ReadText(image, "S", "c", "def"), "");
}

struct HexCase {
  const char* text;
  Rgb colour;
};
class HexText : public testing::TestWithParam<HexCase> {};
// The fallback 128,0,128 is passed in. Five digits, non-hex digits, empty text and a misplaced #
// all end at that fallback.
TEST_P(HexText, ReadsOrFallsBack) {
  EXPECT_EQ(HexToColor(GetParam().text, Rgb{128, 0, 128}), GetParam().colour);
}
INSTANTIATE_TEST_SUITE_P(Colours, HexText,
                         testing::Values(HexCase{"#00FF00", {0, 255, 0}}, HexCase{"#0a0B0c", {10, 11, 12}},
                                         HexCase{"800080", {128, 0, 128}}, HexCase{"#80008", {128, 0, 128}},
                                         HexCase{"#GG0000", {128, 0, 128}}, HexCase{"", {128, 0, 128}},
                                         HexCase{"0#00000", {128, 0, 128}}));

TEST(Colours, FormatAndShade) {
  EXPECT_EQ(ColorToHex({255, 0, 171}), "#FF00AB");
  // 255 scaled by 0.9 is 229.5, expected as 229.
  EXPECT_EQ(DarkenColor({255, 255, 255}, 10), (Rgb{229, 229, 229}));
  EXPECT_EQ(ColorToHex(DarkenColor({255, 255, 255}, 10)), "#E5E5E5");
  EXPECT_EQ(DarkenColor({5, 15, 25}, 10), (Rgb{4, 13, 22}));  // 0.5 and 1.5, 2.5 round away
  // Black lightened by 65 becomes 166 in every channel; white stays white.
  EXPECT_EQ(LightenColor({0, 0, 0}, 65), (Rgb{166, 166, 166}));
  EXPECT_EQ(LightenColor({255, 255, 255}, 65), (Rgb{255, 255, 255}));
}

struct CentreCase {
  WindowRect reference;
  int size;
  int expected;
};
class Centring : public testing::TestWithParam<CentreCase> {};
TEST_P(Centring, StaysInsideTheWorkArea) {
  const auto& c = GetParam();
  // Case one: 100 + 401/2 = 300, minus 201/2 gives 200. In case two, 900 + 50 − 150 = 800 would
  // end at 1100, past the width 1000, so 1000 − 300 = 700 is used. Case three gives −300, which is
  // clamped to 0.
  EXPECT_EQ(CenteredLeft(c.reference, c.size, 1000), c.expected);
  // Left is swapped with top and width with height, so CenteredTop gets the same numbers and must
  // give the same answer.
  WindowRect turned{c.reference.top, c.reference.left, c.reference.height, c.reference.width};
  EXPECT_EQ(CenteredTop(turned, c.size, 1000), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Rule, Centring,
                         testing::Values(CentreCase{{100, 0, 401, 10}, 201, 200},  // halves truncated
                                         CentreCase{{900, 0, 100, 10}, 300, 700},  // past the right edge
                                         CentreCase{{-200, 0, 100, 10}, 300, 0},   // off the left edge
                                         CentreCase{{0, 0, 1000, 10}, 1000, 0}));

struct KeepCase {
  WindowRect stored, kept;
};
class KeepingInside : public testing::TestWithParam<KeepCase> {};
TEST_P(KeepingInside, FitsTheWorkArea) {
  // A work area that does not start at the origin, as a second screen or a top panel gives.
  EXPECT_EQ(KeptInside(GetParam().stored, {100, 50, 800, 600}), GetParam().kept);
}
INSTANTIATE_TEST_SUITE_P(
    Places, KeepingInside,
    testing::Values(KeepCase{{200, 100, 400, 300}, {200, 100, 400, 300}},    // inside: unchanged
                    KeepCase{{100, 50, 800, 600}, {100, 50, 800, 600}},      // exactly the area
                    KeepCase{{700, 500, 400, 300}, {500, 350, 400, 300}},    // past the far edges
                    KeepCase{{-300, -40, 400, 300}, {100, 50, 400, 300}},    // before the near edges
                    KeepCase{{400, 300, 1600, 1200}, {100, 50, 800, 600}},   // saved at twice the size
                    KeepCase{{2147483000, -2147483000, 0, -5}, {899, 50, 1, 1}}));  // nonsense values

}  // namespace
}  // namespace tavrix
