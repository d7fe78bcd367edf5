// The executable around a package: valid headers, a version resource a reader can walk,
// and the set-up data header text within the first 165000 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "contents/version_resource.h"
#include "unpacker_run.h"

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

std::string Narrow(const std::string& b, std::size_t at, std::size_t* end) {
  std::string s;
  for (; U16(b, at) != 0; at += 2) s.push_back(static_cast<char>(U16(b, at)));
  *end = at + 2;
  return s;
}

// Walks one version-information node and its children, checking every wLength, and
// collects "path -> text value" of the string entries.
void Walk(const std::string& b, std::size_t at, std::size_t limit, const std::string& path,
          std::map<std::string, std::string>& strings) {
  const std::size_t length = U16(b, at), valueLength = U16(b, at + 2), type = U16(b, at + 4);
  ASSERT_GE(length, 6u);
  ASSERT_LE(at + length, limit) << path;
  std::size_t p;
  const std::string key = Narrow(b, at + 6, &p);
  p = (p + 3) & ~std::size_t{3};
  const std::string here = path + "\\" + key;
  if (type == 1 && valueLength > 0) {
    std::size_t end;
    strings[here] = Narrow(b, p, &end);
    p += valueLength * 2;
  } else {
    p += valueLength;
  }
  p = (p + 3) & ~std::size_t{3};
  while (p < at + length) {
    Walk(b, p, at + length, here, strings);
    p = (p + U16(b, p) + 3) & ~std::size_t{3};
  }
}

TEST(ExeStub, DemoIsAWindowsExecutableWithTheCommentsString) {
  const std::string b = ReadFile(Sample("demo.exe"));
  ASSERT_EQ(b.compare(0, 2, "MZ"), 0);
  const std::size_t pe = U32(b, 0x3C);
  ASSERT_EQ(b.compare(pe, 4, std::string("PE\0\0", 4)), 0);
  const std::size_t optional = pe + 24, sections = optional + U16(b, pe + 20);
  const std::uint32_t rsrcRva = U32(b, optional + 96 + 2 * 8);
  // Find the section holding the resource directory and turn its RVA into a file offset.
  std::size_t rsrc = 0;
  for (std::size_t i = 0; i < U16(b, pe + 6); ++i) {
    const std::size_t s = sections + i * 40;
    if (U32(b, s + 12) == rsrcRva) rsrc = U32(b, s + 20);
  }
  ASSERT_NE(rsrc, 0u);
  // Type RT_VERSION -> name -> language -> data entry.
  std::size_t dir = rsrc;
  ASSERT_EQ(U32(b, dir + 16), 16u);
  for (int level = 0; level < 3; ++level) dir = rsrc + (U32(b, dir + 20) & 0x7FFFFFFF);
  const std::size_t info = U32(b, dir) - rsrcRva + rsrc, size = U32(b, dir + 4);
  ASSERT_EQ(U16(b, info), size);
  std::map<std::string, std::string> strings;
  Walk(b, info, info + size, "", strings);
  EXPECT_EQ(strings["\\VS_VERSION_INFO\\StringFileInfo\\040904b0\\Comments"],
            "This installation was built with Inno Setup.");
  EXPECT_EQ(strings["\\VS_VERSION_INFO\\StringFileInfo\\040904b0\\CompanyName"], "Tavrix Project");

  EXPECT_LT(b.find("Inno Setup Setup"), 165000u - 16);
  // Once the program's own reader is in place it must see the same string.
  if (auto resource = tavrix::ReadVersionResource(Sample("demo.exe"))) {
    ASSERT_FALSE(resource->translations.empty());
    EXPECT_EQ(resource->translations[0], (std::pair<std::uint16_t, std::uint16_t>{0x0409, 0x04B0}));
    EXPECT_NE(resource->QueryString("040904b0", "Comments").value_or("").find("Inno Setup"), std::string::npos);
  }
}

TEST(ExeStub, SplitSetDataStartsWithTheHeaderText) {
  EXPECT_EQ(ReadFile(Sample("split-0.bin")).rfind("Inno Setup Setup Data (6.0.2) (u)", 0), 0u);
}

}  // namespace
