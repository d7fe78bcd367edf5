/*
 * Starts programs of the build's bin folder and collects what they print for the tests. RunStandIn
 * splits one command-line text with the platform splitter and hands the arguments to RunTool.
 * RunTool reads output until the child ends or 30 seconds pass, then takes the exit code. Expand
 * fills in the path placeholders.
 */
#include "unpacker_run.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/child_process.h"
#include "platform/command_line.h"

UnpackerRun RunStandIn(const std::string& tail) {
  auto argv = tavrix::platform::SplitCommandLine("innounp.exe" + tail);
  // The program name is put in front only so the tail is split as it would follow that name; it is
  // dropped because RunTool prefixes the full path.
  argv.erase(argv.begin());
  return RunTool("innounp.exe", argv);
}

UnpackerRun RunTool(const std::string& program, std::vector<std::string> argv) {
  argv.insert(argv.begin(), std::string(TAVRIX_BIN_DIR) + "/" + program);
  tavrix::platform::ChildProcess process;
  UnpackerRun run;
  std::string error;
  if (!process.Start(argv, &error)) {
    // On a failed start, exitCode stays -1 and the output holds the reason.
    run.output = "cannot start: " + error;
    return run;
  }
  char buffer[2500];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool running = true;
  // Reading goes on after the child has ended while bytes remain, so late output is not lost; the
  // deadline bounds the whole loop.
  while ((running || process.BytesAvailable() > 0) && std::chrono::steady_clock::now() < deadline) {
    const std::size_t n = process.Read(buffer, sizeof buffer);
    run.output.append(buffer, n);
    if (n == 0) {
      running = process.IsRunning();
      if (running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Past the deadline, a child still running is terminated before its exit code is read.
  if (running) process.Terminate();
  run.exitCode = process.ExitCode();
  return run;
}

std::string Sample(const std::string& name) { return std::string(TAVRIX_SAMPLES_DIR) + "/" + name; }

std::string Expand(std::string text, const std::string& work) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"<W>", work},
                                   {"<S>", std::string(TAVRIX_SAMPLES_DIR) + "/"}})
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}
