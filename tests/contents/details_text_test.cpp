/*
 * Checks the text helpers against literal inputs. ValueAfter finds its label in any letter case
 * and returns the trimmed text after it, up to the line end. It gives "-" when the label is absent
 * and "" when nothing follows the label. FromFirstDigit and UpToLastDigit are checked together
 * from one expected string per case.
 */
#include "contents/details_text.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

class ValueAfterCases : public ::testing::TestWithParam<std::tuple<const char*, const char*, const char*>> {};

TEST_P(ValueAfterCases, Value) {
  auto [label, text, expected] = GetParam();
  EXPECT_EQ(ValueAfter(label, text), expected);
}

// The last case shows that a lone '\r' also ends the value: "Size: 1\rnext" gives "1".
INSTANTIATE_TEST_SUITE_P(
    Outputs, ValueAfterCases,
    ::testing::Values(
        std::make_tuple("compression used:", "; Version detected: 5500\r\nCompression used: lzma2\r\nFiles: 1", "lzma2"),
        std::make_tuple("compression used:", "COMPRESSION USED:\tBZip2 \n", "BZip2"),
        std::make_tuple("files:", "Files: 12 ; Bytes: 3456789 ; Disk slices: 2\r\n", "12 ; Bytes: 3456789 ; Disk slices: 2"),
        std::make_tuple("version detected:", "; Version detected: 5500 (Unicode) (Custom)", "5500 (Unicode) (Custom)"),
        std::make_tuple("files:", "no such label", "-"),
        std::make_tuple("files:", "Files:", ""),
        std::make_tuple("size:", "Size: 1\rnext", "1")));

class DigitCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(DigitCases, FromFirstAndUpToLast) {
  const auto& c = GetParam();
  // The part before '|' is the FromFirstDigit result and the part after it is the UpToLastDigit
  // result. "Empty" packs just "|", so both results are empty strings.
  const auto split = c.expected.find('|');
  EXPECT_EQ(FromFirstDigit(c.input), c.expected.substr(0, split));
  EXPECT_EQ(UpToLastDigit(c.input), c.expected.substr(split + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DigitCases,
    ::testing::Values(TextCase{"VersionLine", ";InnoSetupVersion=5.5.0 (Unicode)", "5.5.0 (Unicode)|;InnoSetupVersion=5.5.0"},
                      TextCase{"CompiledLine", "Compiled Pascal script: 1234 byte(s)", "1234 byte(s)|Compiled Pascal script: 1234"},
                      TextCase{"NoDigit", "no digits here", "no digits here|no digits here"},
                      TextCase{"Empty", "", "|"},
                      TextCase{"OnlyDigit", "7", "7|7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
