/*
 * Tests for reading a program file's version resource with `ParseVersionResource` from memory and
 * `ReadVersionResource` from disk. The files come from `BuildPe` and `BuildVersionInfo` in both
 * header formats. They check the translations, the fixed info, and string lookups by block and
 * name. Damage at known offsets, truncation and random changes must leave the parser returning
 * either nothing or a partial result.
 */
#include "contents/version_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/pe_builder.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

using testing::BuildPe;
using testing::BuildVersionInfo;
using testing::VersionInfoSpec;

VersionInfoSpec SampleSpec() {
  VersionInfoSpec plan;
  // The first translation's block holds the strings. The second has no string block, so lookups in
  // it find nothing.
  plan.translations = {{0x0419, 0x04e3}, {0x0409, 0x04b0}};
  plan.block = "041904e3";
  plan.strings = {{"Comments", "This installation was built with Inno Setup."},
                  {"FileVersion", "1.5"},
                  {"Empty", ""}};
  return plan;
}

class VersionResourceFormats : public ::testing::TestWithParam<bool> {};

TEST_P(VersionResourceFormats, ReadsTranslationsStringsAndFixedInfo) {
  // The test parameter is passed to `BuildPe`, and the instantiation below names the two values
  // PE32 and PE64.
  auto resource = ParseVersionResource(BuildPe(BuildVersionInfo(SampleSpec()), GetParam()));
  ASSERT_TRUE(resource);
  EXPECT_TRUE(resource->hasFixedInfo);
  EXPECT_EQ(resource->fileVersionMS, 0x00050005u);
  EXPECT_EQ(resource->fileVersionLS, 0x00070000u);
  ASSERT_EQ(resource->translations.size(), 2u);
  EXPECT_EQ(resource->translations[0], std::make_pair(std::uint16_t(0x0419), std::uint16_t(0x04e3)));
  // The block key and the string name are matched without regard to case.
  EXPECT_EQ(resource->QueryString("041904E3", "comments"),
            "This installation was built with Inno Setup.");
  EXPECT_EQ(resource->QueryString("041904e3", "FileVersion"), "1.5");
  // A string that exists but is empty comes back as an empty string, not as "none".
  EXPECT_EQ(resource->QueryString("041904e3", "Empty"), "");
  EXPECT_FALSE(resource->QueryString("040904b0", "Comments"));
  EXPECT_FALSE(resource->QueryString("041904e3", "ProductName"));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe64, VersionResourceFormats, ::testing::Values(false, true));

TEST(VersionResource, FileWithoutResourcesOrNotPeHasNone) {
  EXPECT_FALSE(ParseVersionResource(BuildPe("")));
  EXPECT_FALSE(ParseVersionResource(""));
  EXPECT_FALSE(ParseVersionResource("MZ"));
  EXPECT_FALSE(ParseVersionResource(std::string(4096, 'A')));
}

TEST(VersionResource, ReadsFromFileLikeFromMemory) {
  const tavrix::test::TempFolder folder;
  const auto path = folder.Dir() / "setup.exe";
  // Trailing bytes after the built file must not change what is read from disk.
  const std::string bytes = BuildPe(BuildVersionInfo(SampleSpec())) + std::string(100000, 'x');
  testing::WriteBytes(path.string(), bytes);
  auto fromFile = ReadVersionResource(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->strings.size(), ParseVersionResource(bytes)->strings.size());
  // After removal the path gives nothing, and so does a folder.
  EXPECT_FALSE(ReadVersionResource(path.string()));  // gone
  EXPECT_FALSE(ReadVersionResource(folder.Dir().string()));  // a folder
}

// Damage at fixed places of the builder's layout; none may crash or read outside.
struct Damage {
  const char* name;
  std::size_t offset;
  std::string bytes;
};

std::string U32(std::uint32_t v) {
  std::string s;
  // Uses the builder's own writer, so each patch encodes numbers the way the builder's layout
  // does.
  testing::pe_detail::PutU32(s, v);
  return s;
}

class VersionResourceDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(VersionResourceDamage, GivesNothingOrPartialResult) {
  std::string file = BuildPe(BuildVersionInfo(SampleSpec()));
  const Damage& damage = GetParam();
  // Overwrites the bytes in place; the file keeps its size.
  file.replace(damage.offset, damage.bytes.size(), damage.bytes);
  auto resource = ParseVersionResource(file);  // must return, whatever it finds
  if (resource) {
    // The sample has three strings, so damage can only lose strings, never add any.
    EXPECT_LE(resource->strings.size(), 3u);
  }
}

// The offsets follow the PE format and the builder's layout. 0x3C holds the PE header's offset.
// The header sits at 0x40, so 0x46 is its section count and 0x54 its optional-header size.
// 0x58+96+16 is the resource entry of the data directories, and 0x40+24+224 starts the first
// section header. Resource data starts at 0x200, with directories at 0, 0x18 and 0x30, the data
// entry at 0x48, and the version blocks from 0x58. A high-bit offset marks a subdirectory, so
// 0x80000000 points back at the root.
INSTANTIATE_TEST_SUITE_P(
    Hostile, VersionResourceDamage,
    ::testing::Values(
        Damage{"PeHeaderBeyondEnd", 0x3C, U32(0xFFFFFFF0u)},
        Damage{"PeHeaderAtLastBytes", 0x3C, U32(0x3FE)},
        Damage{"HugeSectionCount", 0x46, std::string("\xFF\xFF", 2)},
        Damage{"OptionalHeaderTooSmall", 0x54, std::string("\x10\x00", 2)},
        Damage{"ResourceRvaOutsideSections", 0x58 + 96 + 16, U32(0x7FFFF000u)},
        Damage{"SectionRawDataBeyondEnd", 0x40 + 24 + 224 + 20, U32(0xFFFFFF00u)},
        Damage{"SectionRawSizeHuge", 0x40 + 24 + 224 + 16, U32(0xFFFFFFFFu)},
        Damage{"HugeEntryCounts", 0x200 + 12, std::string("\xFF\xFF\xFF\xFF", 4)},
        Damage{"TypeDirectoryPointsToItself", 0x200 + 20, U32(0x80000000u)},
        Damage{"NameDirectoryPointsBack", 0x200 + 0x18 + 20, U32(0x80000000u)},
        Damage{"SubdirectoryOutside", 0x200 + 0x18 + 20, U32(0xFFFFFFFFu)},
        Damage{"LeafOutside", 0x200 + 0x30 + 20, U32(0x7FFFFFFFu)},
        Damage{"DataRvaOutside", 0x200 + 0x48, U32(0xFFFFFFF0u)},
        Damage{"DataSizeHuge", 0x200 + 0x48 + 4, U32(0xFFFFFFFFu)},
        Damage{"RootLengthZero", 0x200 + 0x58, std::string("\0\0", 2)},
        Damage{"RootLengthHuge", 0x200 + 0x58, std::string("\xFF\xFF", 2)},
        Damage{"RootValueLengthHuge", 0x200 + 0x58 + 2, std::string("\xFF\xFF", 2)},
        Damage{"ChildLengthZero", 0x200 + 0x58 + 0x5C, std::string("\0\0", 2)},
        Damage{"ChildLengthOne", 0x200 + 0x58 + 0x5C, std::string("\x01\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionResource, SurvivesEveryTruncationAndRandomDamage) {
  const std::string good = BuildPe(BuildVersionInfo(SampleSpec()));
  // Every prefix length is tried, one byte at a time.
  for (std::size_t n = 0; n < good.size(); ++n) ParseVersionResource(good.substr(0, n));

  std::mt19937 random(20240501);
  for (int round = 0; round < 3000; ++round) {
    std::string file = good;
    const int changes = 1 + int(random() % 8);
    // Unlike the icon test, the changes may land anywhere in the file.
    for (int k = 0; k < changes; ++k) file[random() % file.size()] = char(random());
    ParseVersionResource(file);
  }
  // Nothing is checked here: reaching this line means every damaged file returned.
  SUCCEED();
}

}  // namespace
}  // namespace tavrix
