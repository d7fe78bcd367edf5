// Runs an unpacker command that names one entry, writing the entry's one-line list file first
// when its name cannot stand on the command line, and removing that file after.
#pragma once
#include <string>

#include "extract/detection_run.h"
#include "unpacker/command_lines.h"

namespace tavrix {

// <W>EntryList.txt: the list file of one entry whose name begins with "-" or "@".
std::string EntryListFile(const std::string& workFolder);

// A failed run, with nothing run, when the list file could not be written.
RunResult RunEntryCommand(const EntryCommand& command, const RunCommand& run);

}  // namespace tavrix
