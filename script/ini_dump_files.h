// Writing the dumped INI files below "{dumpedinifiles}" of the extraction folder, and
// only there: names that would lead elsewhere are refused and reported.
#pragma once
#include <string>
#include <vector>

#include "script/ini_dump.h"

namespace tavrix {

// Where a dumped file goes, as folder names below the dump folder ("{dumpedinifiles}"
// first); refusal says why a path is not written.
struct IniDumpTarget {
  std::vector<std::string> components;
  std::string refusal;
};

// The target of an installer path: no folder part -> {dumpedinifiles}\name; otherwise a
// drive "X:\" and one leading "\" are dropped from the folder part. Refused: "..", a path
// still rooted after that (UNC, "/"), a drive or stream colon, a NUL, an empty name.
IniDumpTarget DumpTargetOf(const std::string& installerPath);

struct IniDumpProblem {
  std::string path;    // the installer's file name
  std::string reason;
};

struct IniDumpReport {
  int written = 0;
  std::vector<IniDumpProblem> refused;  // hostile names and planted links
  std::vector<IniDumpProblem> failed;   // write errors (the caller shows Msg16)
};

// Writes every file of the dump below folder (8-bit text, CR LF); goes on after a refusal.
// A write that fails ends the dump, and the files and folders it wrote are taken back
// (written is then 0; a file that was there before stays replaced).
IniDumpReport WriteIniDump(const IniDump& dump, const std::string& folder);

// BuildIniDump and WriteIniDump in one: the extraction job's [INI] dump. The dump counts as
// written when report.written > 0.
IniDumpReport DumpIni(const ScriptLines& lines, const DumpInputs& inputs);

}  // namespace tavrix
