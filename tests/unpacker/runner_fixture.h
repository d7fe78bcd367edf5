// A runner wired to port recorders, starting the fake unpacker from the build's bin folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "contents/installer_identification.h"
#include "settings/language_texts.h"
#include "support/port_recorders.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "unpacker/runner.h"

namespace tavrix::test {

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.empty());
    environment.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
    environment.stopFlag = &stopFlag;
    environment.unpackerFileName = &unpackerName;
    environment.isInstaller = [](const std::string& path) { return IsInnoSetupInstaller(path); };
  }

  UnpackerRunner Runner() { return UnpackerRunner(environment, texts, {messages, log, progress, events}); }
  static std::string Fixture(const std::string& name) {
    return std::string(TAVRIX_TEST_DATA_DIR) + "/runner/" + name;
  }
  // Writes a recording into the scratch folder and returns its path.
  std::string Recording(const std::string& text, const std::string& name = "out.txt") {
    std::ofstream(scratch_ + name, std::ios::binary) << text;
    return scratch_ + name;
  }
  // A command line that makes the fake unpacker replay the recording.
  std::string Replay(const std::string& recording, const std::string& switches = "") {
    return unpackerName + " " + switches + " \"" + recording + "\"";
  }

  std::string unpackerName = "fake-unpacker";
  bool stopFlag = false;
  RunnerEnvironment environment;
  LanguageTexts texts;
  MessageRecorder messages;
  LogRecorder log;
  ProgressRecorder progress;
  EventsRecorder events;
  TempFolder folder_;
  std::string scratch_ = folder_.Path();
};

}  // namespace tavrix::test
