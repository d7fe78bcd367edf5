// An open pipeline wired to recorder ports and the real runner, which starts the stand-in
// unpacker from the build's bin folder; each test gets its own work folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/open_pipeline.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "support/port_recorders.h"
#include "support/temp_folder.h"

namespace tavrix::test {

// Keeps what the pipeline asked of the main window.
class WindowRecorder : public OpenWindowPort {
 public:
  // These start in the state of a window with the list and drops switched on, so a test can see
  // whether the pipeline leaves them that way at the end.
  bool listEnabled = true;
  bool dropsAccepted = true;
  int closeRequests = 0;
  int timerStarts = 0;
  int resets = 0;
  int recentChanges = 0;
  // One entry per ShowInstallerSearch call, holding the items handed over.
  std::vector<std::vector<std::string>> searchHandOvers;
  // These stay unset until the pipeline applies details, menus or a listing, so a test can tell
  // whether that stage was reached.
  std::optional<DetailsWindowState> details;
  std::optional<ScriptMenuState> menus;
  std::optional<ListingResult> listing;
  std::string title;

  void EnableList(bool enabled) override { listEnabled = enabled; }
  void DeselectAll() override {}
  void EnableLog() override {}
  void ResetForNewInstaller() override { ++resets; }
  void StartElapsedTimer(std::int64_t) override { ++timerStarts; }
  void SetWindowTitle(const std::string& text) override { title = text; }
  void ApplyDetails(const DetailsWindowState& state) override { details = state; }
  void ApplyScriptMenus(const ScriptMenuState& state) override { menus = state; }
  void ApplyListing(const ListingResult& result) override { listing = result; }
  void RecentFilesChanged(const RecentFiles&) override { ++recentChanges; }
  void AcceptDrops(bool accept) override { dropsAccepted = accept; }
  void CloseProgram() override { ++closeRequests; }
  void ShowInstallerSearch(const std::vector<std::string>& items) override {
    searchHandOvers.push_back(items);
  }
  void ClearTextViews() override {}
  void FocusList() override {}
  void ShowProgressStrip(bool) override {}
  void SetTaskbarState(int) override {}
  void RebuildJumpMenu(const ScriptLines&) override {}
};

// The progress recorder with the status panels' texts kept.
class StatusRecorder : public ProgressRecorder {
 public:
  // Status texts keyed by panel number; the latest text wins.
  std::map<int, std::string> status;
  void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
};

class OpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.empty());
    state.WorkFolder = scratch + "work/";
    std::filesystem::create_directories(state.WorkFolder);
    state.ProgramFolder = std::string(TAVRIX_BIN_DIR) + "/";
    state.UnpackerFileName = "innounp.exe";
  }

  // Built on first use, so a test can change the settings or the program folder before.
  OpenPipeline& Pipeline() {
    if (!pipeline) {
      // The runner is made first because the pipeline's context takes *runner.
      runner = std::make_unique<UnpackerRunner>(OpenRunnerEnvironment(state, settings), texts,
                                                RunnerPorts{messages, log, progress, events});
      pipeline = std::make_unique<OpenPipeline>(OpenContext{state, texts, settings, *runner, messages, progress,
                                                            pump, clock, events, list, icons, recent, window});
    }
    return *pipeline;
  }

  std::string WriteFile(const std::string& name, const std::string& text) {
    // Binary mode writes the text byte for byte; the temporary stream closes the file at the end
    // of the statement.
    std::ofstream(scratch + name, std::ios::binary) << text;
    return scratch + name;
  }
  // A copy of a sample installer under another name.
  std::string CopySample(const std::string& sample, const std::string& name) {
    std::filesystem::copy_file(Sample(sample), scratch + name);
    return scratch + name;
  }
  // A program folder whose "innounp.exe" is the given shell script.
  void UseScriptedUnpacker(const std::string& body) {
    const std::string folder = scratch + "program/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "innounp.exe") << "#!/bin/sh\n" << body << "\n";
    // The script gets execute permission so it can be started as a program; its first line makes
    // sh run the body.
    chmod((folder + "innounp.exe").c_str(), 0755);
    state.ProgramFolder = folder;
  }
  static std::string Sample(const std::string& name) { return std::string(TAVRIX_SAMPLES_DIR) + "/" + name; }

  // operator[] yields an empty string for a panel that was never set.
  std::string Status(int panel) { return progress.status[panel]; }
  std::string Ready() const { return texts.Get("MainSbt5") + " " + texts.Get("MainSbt6"); }

  // Declared before scratch, so the folder exists when scratch is initialised from its path;
  // members initialise in declaration order.
  test::TempFolder folder;
  std::string scratch = folder.Path();
  AppState state;
  LanguageTexts texts;
  MainSettings settings;
  MessageRecorder messages;
  NullLog log;
  StatusRecorder progress;
  PumpRecorder pump;
  FixedClock clock;
  EventsRecorder events;
  FileList list;
  TypeIconIndex icons;
  RecentFiles recent;
  WindowRecorder window;
  // Members are destroyed in reverse order, so the pipeline goes before the runner it uses.
  std::unique_ptr<UnpackerRunner> runner;
  std::unique_ptr<OpenPipeline> pipeline;
};

}  // namespace tavrix::test
