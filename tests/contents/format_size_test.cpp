/*
 * Checks FormatSize for each unit. Mixed moves up a unit only when the count is above 1024 of the
 * smaller unit, so 1024 stays "1024 B" and 1025 becomes "1 KB". KB and MB give bare numbers, and
 * Bytes gives the exact count. Values round to two decimals, and a value that rounds to a whole
 * number drops the decimals: 1029 / 1024 = 1.0049 gives "1", while 1034 / 1024 = 1.0098 gives
 * "1.01".
 */
#include <gtest/gtest.h>

#include "contents/format_size.h"

using tavrix::FormatSize;
using tavrix::SizeUnit;

struct SizeCase {
  std::uint64_t bytes;
  SizeUnit unit;
  const char* expected;
};

class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatSizeTest, FormatsInTheUnit) {
  EXPECT_EQ(FormatSize(GetParam().bytes, GetParam().unit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatSizeTest,
    ::testing::Values(SizeCase{0, SizeUnit::Mixed, "0 B"}, SizeCase{1024, SizeUnit::Mixed, "1024 B"},
                      SizeCase{1025, SizeUnit::Mixed, "1 KB"}, SizeCase{1536, SizeUnit::Mixed, "1.50 KB"},
                      SizeCase{1048576, SizeUnit::Mixed, "1024 KB"}, SizeCase{1048577, SizeUnit::Mixed, "1 MB"},
                      SizeCase{1073741825, SizeUnit::Mixed, "1 GB"}, SizeCase{1536, SizeUnit::KB, "1.50"},
                      SizeCase{2048, SizeUnit::KB, "2"}, SizeCase{1024, SizeUnit::Bytes, "1024"},
                      SizeCase{3145728, SizeUnit::MB, "3"}, SizeCase{1100, SizeUnit::KB, "1.07"},
                      // Ties round away from zero on the exact quotient, as the format "0.00" does.
                      SizeCase{1152, SizeUnit::Mixed, "1.13 KB"}, SizeCase{1152, SizeUnit::KB, "1.13"},
                      SizeCase{1029, SizeUnit::KB, "1"}, SizeCase{1034, SizeUnit::KB, "1.01"},
                      SizeCase{1048576 + 5 * 10486, SizeUnit::MB, "1.05"},
                      SizeCase{1073741824ull * 3 + 1073741824ull / 8, SizeUnit::Mixed, "3.13 GB"},
                      SizeCase{~0ull, SizeUnit::Bytes, "18446744073709551615"}));

// The separator argument replaces only the decimal point, and a whole number such as 2 has none to
// replace.
TEST(FormatSize, UsesTheLocalesDecimalSeparator) {
  EXPECT_EQ(FormatSize(1536, SizeUnit::Mixed, ','), "1,50 KB");
  EXPECT_EQ(FormatSize(2048, SizeUnit::KB, ','), "2");
}
