#include "contents/setup_details.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrix {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TAVRIX_TEST_DATA_DIR) + "/details/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

LanguageTexts Texts() {
  LanguageTexts texts;
  for (int i = 1; i <= 7; ++i) texts.Set("PropertiesLbl" + std::to_string(i), "L" + std::to_string(i) + ":");
  texts.Set("PropertiesLbl7", "bytes");
  texts.Set("MainSbt21", "Compression:");
  texts.Set("MainSbt22", "Encrypted files:");
  texts.Set("Msg49", "Cannot read the properties.");
  texts.Set("Msg70", "The file \"%s\" does not exist, cannot continue.");
  texts.Set("MsgDlgBtn3", "OK");
  return texts;
}

const ScriptLines kUnicodeScript = {";InnoSetupVersion=5.5.0 (unicode)", "", "[Setup]"};

TEST(ParseSetupDetails, RecordedOutputs) {
  auto full = ParseSetupDetails(Fixture("encrypted_custom_split_5500u.txt"), kUnicodeScript);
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

  auto plain = ParseSetupDetails(Fixture("plain_single_slice_5100.txt"), {});
  EXPECT_EQ(plain.compilerVersion, "5100");
  EXPECT_EQ(plain.scriptVersion, "");
  EXPECT_FALSE(plain.customBuild);
  EXPECT_EQ(plain.files, "4");
  EXPECT_EQ(plain.bytes, 1000u);
  EXPECT_EQ(plain.diskSlices, "-");
  EXPECT_EQ(plain.encryptedFiles, "-");
  EXPECT_FALSE(plain.hasCompiledScript);
  EXPECT_FALSE(plain.hasEncryption);

  auto unsupported = ParseSetupDetails(Fixture("unsupported_version.txt"), {});
  EXPECT_EQ(unsupported.compilerVersion, "-");
  EXPECT_EQ(unsupported.files, "-");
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
  if (!GetParam().firstLine.empty()) script = {GetParam().firstLine, "[Setup]"};
  ApplySetupDetails(GetParam().output, script, Texts(), state);
  EXPECT_EQ(state.versionPanelText, GetParam().panel);
}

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
  ApplySetupDetails(Fixture("encrypted_custom_split_5500u.txt"), kUnicodeScript, Texts(), state);
  EXPECT_TRUE(state.encryptionPanelShown);
  EXPECT_EQ(state.encryptionPanelHint, "Encrypted files: 3");
  EXPECT_EQ(state.versionPanelIndent, 7);
  EXPECT_EQ(state.versionPanelHint, "Compression: lzma2");
  EXPECT_TRUE(state.codeSectionEnabled);
  EXPECT_EQ(state.detectEncryptedTag, 1);
  EXPECT_TRUE(state.detectEncryptedEnabled);
  EXPECT_TRUE(state.passwordRow.visible && state.passwordRow.enabled && state.passwordRow.masked);
  EXPECT_EQ(state.passwordRow.text, "");

  ApplySetupDetails(Fixture("plain_single_slice_5100.txt"), {}, Texts(), state);
  EXPECT_FALSE(state.encryptionPanelShown);
  EXPECT_EQ(state.versionPanelIndent, 5);
  EXPECT_FALSE(state.codeSectionEnabled);
  EXPECT_EQ(state.detectEncryptedTag, 0);
  EXPECT_FALSE(state.passwordRow.visible || state.passwordRow.enabled);
  EXPECT_EQ(state.passwordRow.text, "-not encrypted-");
  EXPECT_EQ(state.versionPanelHint, "Compression: zlib");
}

TEST(ApplySetupDetails, CodeCommandLeftAloneWithoutDecompiler) {
  DetailsWindowState state;
  state.codeSectionTag = 1;  // the decompiler library is missing
  ApplySetupDetails(Fixture("compiled_code_with_embedded_6002u.txt"), {}, Texts(), state);
  EXPECT_FALSE(state.codeSectionEnabled);
}

class DetailsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_ = (fs::temp_directory_path() / ("tavrix_details_" + std::to_string(::getpid()) + ".exe")).string();
    std::ofstream(installer_) << "x";
  }
  void TearDown() override { fs::remove(installer_); }
  UnpackerRun Replay(std::string output) {
    return [this, output](const std::string& commandLine) {
      commands_.push_back(commandLine);
      return output;
    };
  }
  std::string installer_;
  std::vector<std::string> commands_;
};

TEST_F(DetailsRun, ReadSetupDetailsRunsTheDetailsCommand) {
  DetailsWindowState state;
  ReadSetupDetails(installer_, "innounp.exe", kUnicodeScript, Replay(Fixture("encrypted_custom_split_5500u.txt")),
                   Texts(), state);
  EXPECT_EQ(commands_, (std::vector<std::string>{"innounp.exe \"" + installer_ + "\""}));
  EXPECT_EQ(state.versionPanelText, "IS: 5.5.0 u/c");
}

TEST_F(DetailsRun, MissingInstallerHidesPasswordRowWithoutRunning) {
  DetailsWindowState state;
  state.codeSectionEnabled = state.detectEncryptedEnabled = state.passwordRow.visible = true;
  state.detectEncryptedTag = 1;
  ReadSetupDetails(installer_ + ".gone", "innounp.exe", {}, Replay("encrypted"), Texts(), state);
  EXPECT_TRUE(commands_.empty());
  EXPECT_FALSE(state.codeSectionEnabled || state.detectEncryptedEnabled || state.passwordRow.visible);
  EXPECT_EQ(state.detectEncryptedTag, 0);
}

class RecordingMessages : public MessagePort {
 public:
  int MsgDlg(const MessageRequest& request) override {
    requests.push_back(request);
    return MsgResult::Ok;
  }
  std::vector<MessageRequest> requests;
};

TEST_F(DetailsRun, PropertiesSixLinesFromRecordedOutput) {
  RecordingMessages messages;
  PropertiesDetails details;
  ASSERT_TRUE(FillPropertiesDetails(installer_, "innounp.exe", kUnicodeScript,
                                    Replay(Fixture("encrypted_custom_split_5500u.txt")), Texts(), messages, details));
  EXPECT_EQ(commands_, (std::vector<std::string>{"innounp.exe -m \"" + installer_ + "\""}));
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_EQ(details.lines, (std::array<std::string, 6>{"L1: 5.5.0 (unicode) (Custom)", "L2: lzma2", "L3: 12",
                                                       "L4: 3", "L5: 3456789 bytes / 3.30 MB",
                                                       "L6: 1.21 KB"}));
}

struct PropertiesCase {
  const char* name;
  std::string fixture;
  ScriptLines script;
  std::array<std::string, 6> lines;
};

class PropertiesLines : public ::testing::TestWithParam<PropertiesCase> {};

TEST_P(PropertiesLines, FromOutput) {
  EXPECT_EQ(PropertiesDetailsFromOutput(Fixture(GetParam().fixture), GetParam().script, Texts()).lines,
            GetParam().lines);
}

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

TEST_F(DetailsRun, PropertiesFailures) {
  RecordingMessages messages;
  PropertiesDetails details;
  EXPECT_FALSE(FillPropertiesDetails(installer_ + ".gone", "innounp.exe", {}, Replay("x"), Texts(), messages, details));
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "The file \"" + installer_ + ".gone\" does not exist, cannot continue.");
  EXPECT_EQ(messages.requests[0].kind, MsgKind::Error);
  EXPECT_TRUE(commands_.empty());
  for (const char* verdict : {"error", "break", "", "\r\n"}) {
    EXPECT_FALSE(FillPropertiesDetails(installer_, "innounp.exe", {}, Replay(verdict), Texts(), messages, details));
    EXPECT_EQ(messages.requests.back().text, "Cannot read the properties.") << verdict;
  }
  EXPECT_EQ(messages.requests.size(), 5u);
}

}  // namespace
}  // namespace tavrix
