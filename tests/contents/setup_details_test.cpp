/*
 * Tests for turning the unpacker's recorded output and the script's lines into setup details.
 * `ParseSetupDetails` fills text fields, using "-" where nothing was found. `ApplySetupDetails`
 * writes the panels, hints and password row into a `DetailsWindowState`.
 * `PropertiesDetailsFromOutput` produces the six lines of the properties view. The fixtures come
 * from `test::DetailsFixture`, and the captions come from `test::DetailsTexts`.
 */
#include "contents/setup_details.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "support/details_fixture.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

using test::kUnicodeScript;

TEST(ParseSetupDetails, RecordedOutputs) {
  // The compiler version comes from the output, while the script version comes from the script's
  // first line in `kUnicodeScript`.
  auto full = ParseSetupDetails(test::DetailsFixture("encrypted_custom_split_5500u.txt"), kUnicodeScript);
  EXPECT_EQ(full.compilerVersion, "5500 (Unicode) (Custom)");
  EXPECT_EQ(full.scriptVersion, "5.5.0 (unicode)");
  EXPECT_TRUE(full.unicodeBuild);
  EXPECT_TRUE(full.customBuild);
  EXPECT_EQ(full.compression, "lzma2");
  EXPECT_EQ(full.files, "12");
  EXPECT_EQ(full.bytes, 3456789u);
  EXPECT_EQ(full.diskSlices, "2");
  EXPECT_EQ(full.encryptedFiles, "3");
  EXPECT_TRUE(full.hasCompiledScript);
  EXPECT_EQ(full.compiledScriptBytes, 1234u);
  EXPECT_TRUE(full.hasEncryption);

  // With no script the script version is empty rather than "-". Disk slices and encrypted files
  // that the output does not give read "-".
  auto plain = ParseSetupDetails(test::DetailsFixture("plain_single_slice_5100.txt"), {});
  EXPECT_EQ(plain.compilerVersion, "5100");
  EXPECT_EQ(plain.scriptVersion, "");
  EXPECT_FALSE(plain.customBuild);
  EXPECT_EQ(plain.files, "4");
  EXPECT_EQ(plain.bytes, 1000u);
  EXPECT_EQ(plain.diskSlices, "-");
  EXPECT_EQ(plain.encryptedFiles, "-");
  EXPECT_FALSE(plain.hasCompiledScript);
  EXPECT_FALSE(plain.hasEncryption);

  auto unsupported = ParseSetupDetails(test::DetailsFixture("unsupported_version.txt"), {});
  EXPECT_EQ(unsupported.compilerVersion, "-");
  EXPECT_EQ(unsupported.files, "-");
  // An output the parser does not support yields no byte count.
  EXPECT_FALSE(unsupported.bytes);
}

struct PanelCase {
  const char* name;
  std::string firstLine;
  std::string output;
  std::string panel;
};

class VersionPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(VersionPanel, Text) {
  DetailsWindowState state;
  ScriptLines script;
  // An empty first line means no script at all. Otherwise the script is that line followed by
  // "[Setup]".
  if (!GetParam().firstLine.empty()) script = {GetParam().firstLine, "[Setup]"};
  ApplySetupDetails(GetParam().output, script, test::DetailsTexts(), state);
  EXPECT_EQ(state.versionPanelText, GetParam().panel);
}

// "(custom)" in lower case does not count as a custom build. A line with bytes ahead of the
// semicolon is still read. The "(CM section converted)" mark never reaches the panel. Without a
// version line in the script the panel shows "-", and no "/c" is added even when the output says
// "(Custom)".
INSTANTIATE_TEST_SUITE_P(
    Lines, VersionPanel,
    ::testing::Values(
        PanelCase{"UnicodeCustom", ";InnoSetupVersion=5.5.0 (unicode)", "; Version detected: 5500 (Unicode) (Custom)", "IS: 5.5.0 u/c"},
        PanelCase{"UnicodePlain", ";InnoSetupVersion=6.0.2 (Unicode)", "; Version detected: 6002 (Unicode)", "IS: 6.0.2 u"},
        PanelCase{"CustomLowerCaseNotCustom", ";InnoSetupVersion=5.5.0", "(custom)", "IS: 5.5.0"},
        PanelCase{"ConvertedMarkRemoved", "\xEF\xBB\xBF;InnoSetupVersion=5.1.0 (CM section converted)", "", "IS: 5.1.0"},
        PanelCase{"ConvertedMarkBeforeCustom", ";InnoSetupVersion=5.1.0 (CM section converted)", "(Custom)", "IS: 5.1.0/c"},
        PanelCase{"NoVersionLine", "[Setup]", "(Custom)", "IS: -"},
        PanelCase{"NoScript", "", "; Version detected: 5500", "IS: -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplySetupDetails, EncryptedThenPlainInstaller) {
  DetailsWindowState state;
  // Uses a single `state` for both calls, so the second call must undo everything the encrypted
  // installer turned on.
  ApplySetupDetails(test::DetailsFixture("encrypted_custom_split_5500u.txt"), kUnicodeScript, test::DetailsTexts(), state);
  EXPECT_TRUE(state.encryptionPanelShown);
  EXPECT_EQ(state.encryptionPanelHint, "Encrypted files: 3");
  EXPECT_EQ(state.versionPanelIndent, 7);
  EXPECT_EQ(state.versionPanelHint, "Compression: lzma2");
  EXPECT_TRUE(state.codeSectionEnabled);
  EXPECT_TRUE(state.hasEncryptedFiles);
  EXPECT_TRUE(state.detectEncryptedEnabled);
  EXPECT_TRUE(state.passwordRow.visible && state.passwordRow.enabled && state.passwordRow.masked);
  EXPECT_EQ(state.passwordRow.text, "");

  ApplySetupDetails(test::DetailsFixture("plain_single_slice_5100.txt"), {}, test::DetailsTexts(), state);
  EXPECT_FALSE(state.encryptionPanelShown);
  // The indent differs between the two installers, so it is recomputed on each call rather than
  // kept.
  EXPECT_EQ(state.versionPanelIndent, 5);
  EXPECT_FALSE(state.codeSectionEnabled);
  EXPECT_FALSE(state.hasEncryptedFiles);
  EXPECT_FALSE(state.passwordRow.visible || state.passwordRow.enabled);
  // For an installer without encryption the password row is hidden and disabled, and it shows a
  // fixed text instead of an empty one.
  EXPECT_EQ(state.passwordRow.text, "-not encrypted-");
  EXPECT_EQ(state.versionPanelHint, "Compression: zlib");
}

TEST(ApplySetupDetails, CodeCommandLeftAloneWithoutDecompiler) {
  DetailsWindowState state;
  // Set before the call, this flag keeps the code section disabled even though the fixture holds
  // compiled code.
  state.decompilerMissing = true;
  ApplySetupDetails(test::DetailsFixture("compiled_code_with_embedded_6002u.txt"), {}, test::DetailsTexts(), state);
  EXPECT_FALSE(state.codeSectionEnabled);
}

struct PropertiesCase {
  const char* name;
  std::string fixture;
  ScriptLines script;
  std::array<std::string, 6> lines;
};

class PropertiesLines : public ::testing::TestWithParam<PropertiesCase> {};

// The properties write sizes with the separator the list and the status bar use.
TEST(PropertiesLinesSeparator, SizesTakeTheListsDecimalSeparator) {
  // 3456789 bytes / 1048576 = 3.2966, shown with two decimals as 3,30 using the given separator.
  // The default separator gives "3.30", as in the first fixture case below.
  const auto lines = PropertiesDetailsFromOutput(test::DetailsFixture("files_line_without_blanks.txt"), {}, test::DetailsTexts(), ',').lines;
  EXPECT_EQ(lines[4], "L5: 3456789 bytes / 3,30 MB");
}

TEST_P(PropertiesLines, FromOutput) {
  EXPECT_EQ(PropertiesDetailsFromOutput(test::DetailsFixture(GetParam().fixture), GetParam().script, test::DetailsTexts()).lines,
            GetParam().lines);
}

// Sizes under 1 MB stay in bytes ("1000 B"), and an exact 2097152 shows as "2 MB" with no
// decimals. L1 takes the script's version with the converted mark removed, and falls back to the
// compiler version "5100" when the script has only "[Setup]".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PropertiesLines,
    ::testing::Values(
        PropertiesCase{"FilesLineWithoutBlanks", "files_line_without_blanks.txt", {},
                       {"L1: -", "L2: -", "L3: 12", "L4: -", "L5: 3456789 bytes / 3.30 MB", "L6: -"}},
        PropertiesCase{"PlainNoScriptVersion", "plain_single_slice_5100.txt", {"[Setup]"},
                       {"L1: 5100", "L2: zlib", "L3: 4", "L4: -", "L5: 1000 bytes / 1000 B", "L6: -"}},
        PropertiesCase{"CompiledCodeConvertedScript", "compiled_code_with_embedded_6002u.txt",
                       {";InnoSetupVersion=6.0.2 (Unicode) (CM section converted)"},
                       {"L1: 6.0.2 (Unicode)", "L2: lzma2", "L3: 15", "L4: -", "L5: 2097152 bytes / 2 MB",
                        "L6: 20 KB"}},
        PropertiesCase{"EncryptedLineFirst", "encrypted_line_first.txt", {},
                       {"L1: -", "L2: -", "L3: -", "L4: 2", "L5: -", "L6: -"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
