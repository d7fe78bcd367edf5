#include "script/script_loader.h"
#include "support/temp_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavrix {
namespace {

namespace fs = std::filesystem;

// Records each message text and answers Ok; an empty list afterwards means loading showed nothing.
class RecordingMessages : public MessagePort {
 public:
  int MsgDlg(const MessageRequest& request) override {
    texts.push_back(request.text);
    return MsgResult::Ok;
  }
  std::vector<std::string> texts;
};

// Each test gets its own temporary folder; SetUp connects the context to the recorder and the
// texts.
class LoadScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.messages = &messages_;
    context_.texts = &texts_;
  }
  // Binary mode writes "\r\n" as given, so the loader sees the exact line ends.
  void WriteScript(const std::string& text) {
    std::ofstream(folder_ + kScriptFileName, std::ios::binary) << text;
  }
  tavrix::test::TempFolder temp_;
  // Initialized from temp_, which must be declared above it so that it is constructed first.
  std::string folder_ = temp_.Path();
  RecordingMessages messages_;
  LanguageTexts texts_;
  LoadScriptContext context_;
  ScriptState state_;
};

// The eight lines are the version comment, a blank, [Setup], AppName, [CustomMessages] and three
// messages.
TEST_F(LoadScriptTest, LoadsLinesBuildsStoresAndDeletesTheFile) {
  WriteScript(
      ";InnoSetupVersion=5.5.0 (Unicode)\r\n\r\n[Setup]\r\nAppName=  My Program\r\n"
      "[CustomMessages]\r\nenglish.Hello = Hi there\r\nHELLO=first\r\nhello=second\r\n");
  int jumpRebuilds = 0;
  // Adds up the line counts it receives; a total of 8 equals the full script.
  context_.rebuildJumpMenu = [&](const ScriptLines& lines) { jumpRebuilds += int(lines.size()); };
  // Prior code that the load is expected to clear.
  state_.DecompiledCode = {"old code", true};
  ASSERT_TRUE(LoadScript(folder_, state_, context_));
  EXPECT_EQ(state_.Lines.size(), 8u);
  EXPECT_EQ(state_.Lines[3], "AppName=  My Program");  // nothing trimmed
  EXPECT_EQ(jumpRebuilds, 8);
  EXPECT_TRUE(state_.DecompiledCode.text.empty());
  EXPECT_TRUE(state_.ScriptIsUnicode);
  // Section and key are found in any letter case, and the blanks around "=" are dropped.
  EXPECT_EQ(state_.CustomMessageStore.Read("custommessages", "English.hello"), "Hi there");
  // HELLO and hello are the same key, and the first definition wins.
  EXPECT_EQ(state_.CustomMessageStore.Read("CustomMessages", "hello"), "first");
  EXPECT_FALSE(fs::exists(folder_ + kScriptFileName));
  EXPECT_TRUE(messages_.texts.empty());
}

// One case: the convertCMSection setting, the script text, and the expected Unicode and conversion
// flags.
struct ConversionCase {
  const char* name;
  bool setting;
  std::string script;
  bool unicode;
  bool active;
};

class CMConversion : public LoadScriptTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CMConversion, ActiveOnlyWithSettingMessagesAndNonUnicode) {
  WriteScript(GetParam().script);
  context_.convertCMSection = GetParam().setting;
  ASSERT_TRUE(LoadScript(folder_, state_, context_));
  EXPECT_EQ(state_.ScriptIsUnicode, GetParam().unicode);
  EXPECT_EQ(state_.CMConversionActive, GetParam().active);
}

// Conversion is active only with the setting on, a script without "(Unicode)", and a real message
// entry. A comment line does not count, and an empty file still loads.
INSTANTIATE_TEST_SUITE_P(
    Cases, CMConversion,
    ::testing::Values(
        ConversionCase{"AnsiWithMessages", true, ";InnoSetupVersion=5.5.0\n[CustomMessages]\nru.A=B\n", false, true},
        ConversionCase{"SettingOff", false, ";InnoSetupVersion=5.5.0\n[CustomMessages]\nru.A=B\n", false, false},
        ConversionCase{"MixedCaseUnicode", true, ";InnoSetupVersion=5.5.0 (Unicode)\n[CustomMessages]\nA=B\n", true, false},
        ConversionCase{"NoMessages", true, ";InnoSetupVersion=5.5.0\n[CustomMessages]\n; none\n", false, false},
        ConversionCase{"EmptyScript", true, "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The second load finds no file, because the first one deleted it, so it returns false and leaves
// the lines as they were.
TEST_F(LoadScriptTest, MissingFileKeepsThePreviousScript) {
  WriteScript("[Setup]\nAppName=Old\n");
  ASSERT_TRUE(LoadScript(folder_, state_, context_));
  EXPECT_FALSE(LoadScript(folder_, state_, context_));  // deleted by the first load
  EXPECT_EQ(state_.Lines, (ScriptLines{"[Setup]", "AppName=Old"}));
}

// Empty lines enable nothing. The blank line ends [INI] before its entry, so putting the entry in
// place of the blank line enables the INI item.
TEST(UpdateScriptMenus, EnabledByEntriesOfRegistryAndIni) {
  EXPECT_FALSE(UpdateScriptMenus({}).viewRegistryEnabled);
  ScriptLines lines = {"[Registry]", "Root: HKCU; Subkey: a", "[INI]", "", "Filename: x.ini"};
  auto state = UpdateScriptMenus(lines);
  EXPECT_TRUE(state.viewRegistryEnabled);
  EXPECT_FALSE(state.iniSectionEnabled);  // a blank line ends the section before its entry
  lines[3] = "Filename: \"{app}\\a.ini\"; Section: s";
  EXPECT_TRUE(UpdateScriptMenus(lines).iniSectionEnabled);
}

}  // namespace
}  // namespace tavrix
