/*
 * Checks how the unpacker program is chosen from the program folder and what happens when none is
 * found. Each test gets a fresh temporary folder as the program folder and two language texts that
 * make up the download command's caption. PrepareUnpacker takes the state, a custom name, a
 * message recorder and the texts, and returns either the caption or nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "app/unpacker_choice.h"
#include "support/port_recorders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace tavrix;

namespace {

class UnpackerChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    state.ProgramFolder = folder_.Path();
    texts.Set("MainMmC23", "Download InnoUnp (%s)");
    texts.Set("MainMmC24", "unknown");
  }
  // Writes a file of that name into the program folder; the default bytes make a shell script.
  void Put(const std::string& name, const std::string& bytes = "#!/bin/sh\n") {
    std::ofstream(state.ProgramFolder + name, std::ios::binary) << bytes;
  }

  test::TempFolder folder_;
  AppState state;
  LanguageTexts texts;
  test::MessageRecorder messages;
};

TEST_F(UnpackerChoiceTest, DefaultNameWinsOverTheCustomOne) {
  // Both names exist: the default is chosen, and with no version found the caption's %s takes the
  // "unknown" text.
  Put("innounp.exe");
  Put("custom-unpacker");
  EXPECT_EQ(PrepareUnpacker(state, "custom-unpacker", messages, texts),
            "Download InnoUnp (unknown)");  // no version resource in a native program
  EXPECT_EQ(state.UnpackerFileName, "innounp.exe");
  EXPECT_FALSE(state.BusyFlag);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(UnpackerChoiceTest, CustomNameIsUsedWhenTheDefaultIsMissing) {
  Put("custom-unpacker");
  EXPECT_TRUE(PrepareUnpacker(state, "custom-unpacker", messages, texts));
  EXPECT_EQ(state.UnpackerFileName, "custom-unpacker");
}

TEST_F(UnpackerChoiceTest, NoUnpackerSetsBusyAndShowsMsg21) {
  // A folder holding the default name is skipped and the custom name does not exist, so no
  // unpacker is found. The call then returns nothing, sets BusyFlag and shows one information
  // message with an OK button.
  fs::create_directory(state.ProgramFolder + "innounp.exe");  // a folder is no program
  EXPECT_EQ(PrepareUnpacker(state, "missing", messages, texts), std::nullopt);
  EXPECT_TRUE(state.BusyFlag);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg21"));
  EXPECT_EQ(messages.shown[0].kind, MsgKind::Information);
  EXPECT_EQ(messages.shown[0].buttons, MsgButton::Ok);
}

TEST_F(UnpackerChoiceTest, CaptionCarriesTheVersion) {
  EXPECT_EQ(DownloadCommandCaption(texts, "0.50"), "Download InnoUnp (0.50)");
}

TEST_F(UnpackerChoiceTest, InstallerIsOpenedAtStartOnlyWithAnUnpacker) {
  Put("setup.exe", "MZ");
  const auto params = ReadStartupParameters({state.ProgramFolder + "setup.exe"});
  // The same parameters give false before innounp.exe is in the program folder and true after; an
  // installer that does not exist gives false.
  EXPECT_FALSE(OpensAtStartup(params, state));
  Put("innounp.exe");
  EXPECT_TRUE(OpensAtStartup(params, state));
  EXPECT_FALSE(OpensAtStartup(ReadStartupParameters({state.ProgramFolder + "gone.exe"}), state));
}

}  // namespace
