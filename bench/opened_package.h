// A package opened as the program opens it (script, details, listing), for benchmarks that
// time a job on the opened installer; also the window port of a job that shows nothing.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/extraction_run.h"
#include "app/open_pipeline.h"
#include "bench/bench_support.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"

namespace tavrix::bench {

struct OpenedPackage {
  AppState state;
  MainSettings settings;
  FileList list;
};

// Opens with the build's unpacker from programFolder and workFolder (created) as work folder.
inline void OpenPackage(const std::string& package, const std::string& programFolder, const std::string& workFolder,
                        OpenedPackage& opened) {
  opened.state.ProgramFolder = programFolder;
  opened.state.UnpackerFileName = "innounp.exe";
  opened.state.WorkFolder = workFolder;
  std::filesystem::create_directories(workFolder);
  LanguageTexts texts;
  PrintMessages messages;
  NullLog log;
  SilentProgress progress;
  NullPump pump;
  SystemClock clock;
  TypeIconIndex icons;
  RecentFiles recent;
  NullOpenWindow window;
  platform::PollEvents events;
  UnpackerRunner runner(OpenRunnerEnvironment(opened.state, opened.settings), texts, {messages, log, progress, events});
  OpenPipeline pipeline({opened.state, texts, opened.settings, runner, messages, progress, pump, clock, events,
                         opened.list, icons, recent, window});
  if (!pipeline.OpenInstaller(package, OpenEntry::OpenDialog)) std::fprintf(stderr, "the open failed\n");
}

}  // namespace tavrix::bench
