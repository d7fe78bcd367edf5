// The version text in front of the setup headers, and slice file names.
#include <gtest/gtest.h>

#include <string>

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
  for (const auto& c : {Case{"Inno Setup Setup Data (5.2.3)", 5203, false, "5.2.3"},
                        Case{"Inno Setup Setup Data (5.5.7) (u)", 5507, true, "5.5.7"},
                        Case{"Inno Setup Setup Data (5.5.7) (U)", 5507, true, "5.5.7"},
                        Case{"Inno Setup Setup Data (6.3.0)", 6300, true, "6.3.0"},
                        Case{"Inno Setup Setup Data (6.4.0.1)", 6400, true, "6.4.0.1"}}) {
    std::string padded(c.text);
    padded.resize(64, '\0');
    const auto v = ParseSetupVersion(padded);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->Number(), c.number) << c.text;
    EXPECT_EQ(v->unicode, c.unicode) << c.text;
    EXPECT_EQ(v->Dotted(), c.dotted) << c.text;
  }
  for (const char* bad : {"Inno Setup Setup Data (5.5)", "Inno Setup Setup Data (5.5.x)",
                          "Inno Setup Setup Data (999.1.1)", "My Setup Data (5.5.0)", ""})
    EXPECT_FALSE(ParseSetupVersion(bad)) << bad;
}

TEST(SliceReader, SliceFileNames) {
  EXPECT_EQ(SliceFileName("/d/setup.exe", 0, 1), "/d/setup-1.bin");
  EXPECT_EQ(SliceFileName("/d/setup-0.bin", 1, 1), "/d/setup-2.bin");
  EXPECT_EQ(SliceFileName("setup.exe", 0, 2), "setup-1a.bin");
  EXPECT_EQ(SliceFileName("/d/my.app/setup.exe", 3, 2), "/d/my.app/setup-2b.bin");
}

}  // namespace
