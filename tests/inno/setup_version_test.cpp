// The version text in front of the setup headers, how installer texts are shown, and
// slice file names.
#include <gtest/gtest.h>

#include <string>

#include "innounp/inno/output/shown_text.h"
#include "innounp/inno/records/setup_version.h"
#include "innounp/inno/stream/slice_reader.h"

using namespace tavrix::inno;

namespace {

TEST(SetupVersion, TextsOfTheSupportedVersions) {
  struct Case {
    const char* text;
    int number;
    bool unicode;
    const char* dotted;
  };
  // "(u)" and "(U)" both mark Unicode, and 6.3.0 counts as Unicode with no marker at all.
  for (const auto& c : {Case{"Inno Setup Setup Data (5.2.3)", 5203, false, "5.2.3"},
                        Case{"Inno Setup Setup Data (5.5.7) (u)", 5507, true, "5.5.7"},
                        Case{"Inno Setup Setup Data (5.5.7) (U)", 5507, true, "5.5.7"},
                        Case{"Inno Setup Setup Data (6.3.0)", 6300, true, "6.3.0"},
                        Case{"Inno Setup Setup Data (6.4.0.1)", 6400, true, "6.4.0.1"}}) {
    std::string padded(c.text);
    // The text is stored in a 64-byte field with zero padding.
    padded.resize(64, '\0');
    const auto v = ParseSetupVersion(padded);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->Number(), c.number) << c.text;
    EXPECT_EQ(v->unicode, c.unicode) << c.text;
    EXPECT_EQ(v->Dotted(), c.dotted) << c.text;
  }
  // Rejected: only two parts, a part that is not digits, major 999, another prefix, and empty
  // text.
  for (const char* bad : {"Inno Setup Setup Data (5.5)", "Inno Setup Setup Data (5.5.x)",
                          "Inno Setup Setup Data (999.1.1)", "My Setup Data (5.5.0)", ""})
    EXPECT_FALSE(ParseSetupVersion(bad)) << bad;
}

TEST(SliceReader, SliceFileNames) {
  // With one slice per disk, index i is named i+1 with no letter, and an existing "-0" suffix is
  // replaced, not extended.
  EXPECT_EQ(SliceFileName("/d/setup.exe", 0, 1), "/d/setup-1.bin");
  EXPECT_EQ(SliceFileName("/d/setup-0.bin", 1, 1), "/d/setup-2.bin");
  // With two slices per disk, index 3 is disk 3/2+1 = 2, slice 3%2 = b; the dot in "my.app" does
  // not count as the extension.
  EXPECT_EQ(SliceFileName("setup.exe", 0, 2), "setup-1a.bin");
  EXPECT_EQ(SliceFileName("/d/my.app/setup.exe", 3, 2), "/d/my.app/setup-2b.bin");
}

}  // namespace

// Installer texts shown on the console: control characters and broken UTF-8 come out
// escaped, valid UTF-8 unchanged.
TEST(ShownText, EscapesWhatCouldForgeALine) {
  struct Case {
    std::string_view in;
    const char* shown;
  };
  // A newline is shown as \x0A so text cannot start a line of its own. Lone, surrogate and
  // overlong UTF-8 bytes are escaped one by one, and so is a sequence cut off at the end.
  const Case cases[] = {
      {"Inno Setup Setup Data (7.2.0)", "Inno Setup Setup Data (7.2.0)"},
      {"7.2\n; Version detected: 5500", "7.2\\x0A; Version detected: 5500"},
      {"a\rb\x1b[2Jc\x7f", "a\\x0Db\\x1B[2Jc\\x7F"},
      {"caf\xc3\xa9 \xe3\x82\xb5", "caf\xc3\xa9 \xe3\x82\xb5"},
      {"bad \xc3 \xff \xed\xa0\x80 \xc0\xaf", "bad \\xC3 \\xFF \\xED\\xA0\\x80 \\xC0\\xAF"},
      {"cut \xe3\x82", "cut \\xE3\\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(tavrix::inno::ShownText(c.in), c.shown) << c.shown;
}
