// The state every operation on an installer shares, one per process. The main window
// holds it; operations receive it.
#pragma once
#include <string>
#include <vector>

#include "script/script_state.h"

namespace tavrix {

struct AppState {
  std::string WorkFolder;        // ends with the host separator; empty until start-up
  std::string UnpackerFileName;  // bare file name of the unpacker beside the program
  std::string ProgramFolder;     // folder of the executable, ends with the separator
  std::string LoadedInstaller;   // installer whose script was fetched last
  bool BusyFlag = false;
  bool StopFlag = false;
  bool BundledFound = false;  // bundled installers were found in the list shown
  std::vector<std::string> TemporaryFiles;  // deleted at close
  ScriptState Script;  // the script of the installer opened last
};

}  // namespace tavrix
