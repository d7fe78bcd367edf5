// The x86 call-instruction decoding of executable file data.
#include <gtest/gtest.h>

#include <string>

#include "innounp/inno/stream/call_filter.h"

using tavrix::inno::CallFilterDecoder;

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

std::string DecodeWhole(const std::string& in, bool flip) {
  CallFilterDecoder d(flip);
  std::string out;
  d.Decode(in, out);
  d.Finish(out);
  return out;
}

struct FilterCase {
  const char* name;
  std::string in;
  bool flip;
  std::string out;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CallFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CallFilter, DecodesAsTheInstallerDoes) {
  const auto& c = GetParam();
  EXPECT_EQ(DecodeWhole(c.in, c.flip), c.out);
  // Fed in pieces of every small size, the result is the same.
  for (std::size_t piece = 1; piece <= 6; ++piece) {
    CallFilterDecoder d(c.flip);
    std::string out;
    for (std::size_t at = 0; at < c.in.size(); at += piece) d.Decode(std::string_view(c.in).substr(at, piece), out);
    d.Finish(out);
    EXPECT_EQ(out, c.out) << "pieces of " << piece;
  }
}

const FilterCase kCases[] = {
    // The absolute target 0x10 becomes relative to the end of the 5-byte call.
    {"CallMadeRelative", Bytes({0xE8, 0x10, 0, 0, 0}), false, Bytes({0xE8, 0x0B, 0, 0, 0})},
    {"JumpToo", Bytes({0x90, 0xE9, 0x10, 0, 0, 0}), false, Bytes({0x90, 0xE9, 0x0A, 0, 0, 0})},
    // A backward call: the old decoder keeps the high byte, the newer one flips it.
    {"BackwardOld", Bytes({0xE8, 0, 0, 0, 0}), false, Bytes({0xE8, 0xFB, 0xFF, 0xFF, 0})},
    {"BackwardFlipped", Bytes({0xE8, 0, 0, 0, 0}), true, Bytes({0xE8, 0xFB, 0xFF, 0xFF, 0xFF})},
    // Only addresses whose high byte is 00 or FF were converted.
    {"OtherHighByteKept", Bytes({0xE8, 1, 2, 3, 4}), true, Bytes({0xE8, 1, 2, 3, 4})},
    // An instruction cut by the end of the data stays as it is.
    {"CutAtTheEnd", Bytes({0x90, 0xE8, 0x10, 0}), true, Bytes({0x90, 0xE8, 0x10, 0})},
    // The four address bytes are never read as an instruction themselves.
    {"AddressBytesSkipped", Bytes({0xE8, 0xE8, 0, 0, 0, 0x90}), false, Bytes({0xE8, 0xE3, 0, 0, 0, 0x90})},
};

INSTANTIATE_TEST_SUITE_P(Cases, CallFilter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A call that would straddle a 64 KiB block border was left alone by the compiler.
TEST(CallFilter, CallsAcrossBlockBordersStayUnchanged) {
  for (const std::size_t at : {std::size_t{0xFFFB}, std::size_t{0xFFFC}}) {
    std::string in(0x10010, '\x90');
    in.replace(at, 5, Bytes({0xE8, 0x10, 0, 0, 0}));
    const std::string out = DecodeWhole(in, true);
    const bool converted = at == 0xFFFB;  // five bytes still fit in the block
    EXPECT_EQ(out.compare(at, 5, in, at, 5) != 0, converted) << at;
  }
}

}  // namespace
