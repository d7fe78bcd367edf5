// A small list and a scripted unpacker for the detection tests.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "extract/detection_run.h"

namespace tavrix::test {

struct Row {
  const char* folder;
  const char* name;
  BundledState bundled = BundledState::No;
  std::uint64_t bytes = 10;
};

inline void Fill(FileList& list, const std::vector<Row>& rows) {
  for (const Row& row : rows) list.Add(row.folder, row.name, row.bytes, 0, row.bundled, -1);
}

inline std::string States(const FileList& list) {
  std::string text;
  for (std::size_t row = 0; row < list.Count(); ++row) {
    text += std::string(EncryptionText(list.ItemAt(row).Encryption())) + "/" +
            std::string(BundledText(list.ItemAt(row).Bundled())) + " ";
  }
  return text;
}

// Answers each command by the first rule whose key the command line contains; records them.
struct ScriptedUnpacker {
  std::vector<std::pair<std::string, RunResult>> rules;
  std::vector<std::string> commands;
  std::function<void(const std::string&)> sideEffect;

  RunCommand Runner() {
    return [this](const std::string& command) {
      commands.push_back(command);
      if (sideEffect) sideEffect(command);
      for (const auto& [key, run] : rules) {
        if (command.find(key) != std::string::npos) return run;
      }
      return RunResult{RunOutcome::Completed, 0, "; Version detected: 5500\n"};
    };
  }
};

}  // namespace tavrix::test
