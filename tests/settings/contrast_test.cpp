/*
 * Tests the relative-luminance and contrast-ratio helpers on fixed pairs, then checks ReadableOn.
 * A colour that already reaches kReadableContrast on its background is kept. Otherwise it is moved
 * toward white on a dark background or toward black on a light one, only as far as needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "settings/contrast.h"

namespace tavrix {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  // The ratio does not depend on which colour comes first.
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({90, 90, 90}, {90, 90, 90}), 1.0, 1e-9);
  // #777777 on white falls just short of 4.5; #767676 just reaches it.
  EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.01);
  // Pure red's luminance is just the red weight.
  EXPECT_NEAR(RelativeLuminance({255, 0, 0}), 0.2126, 1e-4);
}

struct ReadableCase {
  Rgb colour, background;
  bool kept;
};
class Readable : public testing::TestWithParam<ReadableCase> {};
TEST_P(Readable, ReachesTheRatioWithTheLeastChange) {
  const auto& c = GetParam();
  const Rgb made = ReadableOn(c.colour, c.background);
  EXPECT_GE(ContrastRatio(made, c.background), kReadableContrast);
  if (c.kept) {
    EXPECT_EQ(made, c.colour);
  } else {
    // Moved toward the far extreme, and no further than needed.
    EXPECT_NE(made, c.colour);
    const Rgb extreme = IsDark(c.background) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    // The 0.25 margin is how the test checks that the colour was not pushed further than needed.
    EXPECT_LT(ContrastRatio(made, c.background), kReadableContrast + 0.25);
    // Red and blue may only get closer to the extreme; green is not checked.
    EXPECT_LE(std::abs(made.r - extreme.r), std::abs(c.colour.r - extreme.r));
    EXPECT_LE(std::abs(made.b - extreme.b), std::abs(c.colour.b - extreme.b));
  }
}
INSTANTIATE_TEST_SUITE_P(
    Colours, Readable,
    testing::Values(ReadableCase{{0, 0, 0}, {255, 255, 255}, true},
                    ReadableCase{{44, 105, 167}, {255, 255, 255}, true},
                    ReadableCase{{255, 128, 0}, {255, 255, 255}, false},  // orange on white
                    ReadableCase{{0, 0, 200}, {30, 30, 30}, false},       // dark blue on dark grey
                    ReadableCase{{0, 0, 0}, {30, 30, 30}, false},
                    ReadableCase{{255, 255, 0}, {0, 0, 0}, true},
                    ReadableCase{{128, 128, 128}, {118, 118, 118}, false}));  // a mid-grey paper

TEST(Contrast, DarkAndLightBackgrounds) {
  EXPECT_TRUE(IsDark({30, 30, 30}));
  // A saturated navy counts as dark, while a pale lavender-grey does not.
  EXPECT_TRUE(IsDark({0, 0, 128}));
  EXPECT_FALSE(IsDark({255, 255, 255}));
  EXPECT_FALSE(IsDark({220, 220, 239}));
}

}  // namespace
}  // namespace tavrix
