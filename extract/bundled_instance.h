// Prepares a bundled installer for a new instance of the program: its files are extracted
// into a fresh folder of their own, which the new instance then takes as its work folder.
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "extract/detection_run.h"
#include "extract/entry_fetch.h"
#include "settings/centering.h"

namespace tavrix {

struct BundledInstanceInputs {
  FetchInputs fetch;           // unpacker, installer, work folder, switches
  std::string instanceBase;    // the user's private temporary area + "Tavrix/"
  WindowRect window;           // the main window, for -Pos:
  bool forced = false;         // -ForceLoad
  std::function<std::tm()> now;
};

enum class BundledInstanceOutcome {
  Start,         // start the program's own executable with arguments
  NothingToOpen, // the entry is no ".exe" or ".bin" of a set
  FolderFailed,  // Msg47: the folder cannot be created
  Failed,        // the runner failed (it told the user); the folder is gone
  Stopped,       // Stop was pressed; the folder is gone
};

struct BundledInstance {
  BundledInstanceOutcome outcome = BundledInstanceOutcome::NothingToOpen;
  std::vector<std::string> files;      // the file set, first the entry itself
  std::string folder;                  // T
  std::vector<std::string> arguments;  // for the new instance
};

// row: the entry whose local copy is already in the work folder (FetchToWorkFolder).
// The list file TTOList.txt is deleted at the end in every case.
BundledInstance PrepareBundledInstance(const FileList& list, std::size_t row, const BundledInstanceInputs& inputs,
                                       const RunCommand& run);

}  // namespace tavrix
