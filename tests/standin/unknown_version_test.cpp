// Setup data under a version text the unpacker does not know: read as the nearest known
// layout whose checksummed blocks it fits, said in one warning line, or refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace {

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

struct UnknownCase {
  const char* name;
  RealFormatLayout layout;
  RealFormatOptions::Method method;
  const char* versionText;  // stored instead of the layout's own
  const char* versionLine;
  const char* warning;
};

const UnknownCase kCases[] = {
    // A release after the newest known: its nearest layout.
    {"LaterRelease", RealFormatLayout::k720, RealFormatOptions::Method::kZstd, "Inno Setup Setup Data (7.3.0)",
     "; Version detected: 7200 (Unicode)\n", "Warning: unknown setup data version \"7.3.0\", read as 7.2.0\n"},
    // A much later number over an older layout: the newer layouts do not fit, 6.7.0 does.
    {"OlderLayoutUnderLaterNumber", RealFormatLayout::k670, RealFormatOptions::Method::kZlib,
     "Inno Setup Setup Data (8.0.0)", "; Version detected: 6700 (Unicode)\n",
     "Warning: unknown setup data version \"8.0.0\", read as 6.7.0\n"},
    // A changed prefix (an unofficial build): the number it names, Unicode by its mark.
    {"ChangedPrefix", RealFormatLayout::k6100, RealFormatOptions::Method::kZlib, "My Setup Data (6.1.0) (u)",
     "; Version detected: 6100 (Unicode)\n",
     "Warning: unknown setup data version \"My Setup Data (6.1.0) (u)\", read as 6.1.0\n"},
    {"ChangedPrefixAnsi", RealFormatLayout::k5500, RealFormatOptions::Method::kBzip2, "Custom Setup Data (5.5.0)",
     "; Version detected: 5500\n",
     "Warning: unknown setup data version \"Custom Setup Data (5.5.0)\", read as 5.5.0\n"},
    // No number at all: every layout from the newest down.
    {"NoNumber", RealFormatLayout::k643, RealFormatOptions::Method::kLzma, "Tampered Setup Data",
     "; Version detected: 6403 (Unicode)\n",
     "Warning: unknown setup data version \"Tampered Setup Data\", read as 6.4.3\n"},
};

class UnknownVersion : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownVersion, ReadAsTheNearestLayoutThatFits) {
  const UnknownCase& c = GetParam();
  TempFolder work;
  RealFormatOptions options;
  options.layout = c.layout;
  options.method = c.method;
  options.versionText = c.versionText;
  const std::vector<RealFormatFile> files = {{"{app}\\readme.txt", std::string(5000, 'r')},
                                             {"{app}\\bin\\tool.exe", std::string(3000, 't')}};
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);

  const auto listing = RunStandIn(" -v" + Quoted(setup));
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_EQ(listing.output.rfind(std::string(c.versionLine) + c.warning, 0), 0u) << listing.output;
  EXPECT_NE(listing.output.find("{app}\\bin\\tool.exe\n"), std::string::npos) << listing.output;

  const std::string out = work.Path() + "out";
  const auto run = RunStandIn(" -x -y -b -d\"" + out + "\"" + Quoted(setup));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const auto& f : {std::pair{"{app}/readme.txt", 0}, std::pair{"{app}/bin/tool.exe", 1}})
    EXPECT_TRUE(ReadFile(out + "/" + f.first) == files[f.second].bytes) << f.first;
}

INSTANTIATE_TEST_SUITE_P(, UnknownVersion, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.name); });

// When no layout fits (here: a header block fails its checksum in every framing), the
// installer is refused as damaged or foreign, never read as a guess.
TEST(UnknownVersionRefused, WhenNoLayoutFits) {
  TempFolder work;
  RealFormatOptions options;
  options.layout = RealFormatLayout::k720;
  options.versionText = "Inno Setup Setup Data (7.3.0)";
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), {{"{app}\\a.txt", "a"}}, options);
  std::string bytes = ReadFile(setup);
  bytes[bytes.size() - 3] ^= 0x5A;  // inside the file locations' block
  std::ofstream(setup, std::ios::binary | std::ios::trunc) << bytes;

  const auto listing = RunStandIn(" -v" + Quoted(setup));
  EXPECT_NE(listing.output.find("The setup files are corrupted or made by incompatible version."), std::string::npos)
      << listing.output;
  EXPECT_EQ(listing.output.find("Warning"), std::string::npos) << listing.output;
  EXPECT_EQ(listing.output.find("a.txt"), std::string::npos) << listing.output;
}

}  // namespace
