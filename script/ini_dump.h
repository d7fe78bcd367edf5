// The [INI] section rebuilt into the INI files the installer would write: as one text for
// the viewer, or as files below "{dumpedinifiles}" in the extraction folder.
#pragma once
#include <string>
#include <vector>

#include "script/dump_inputs.h"
#include "script/script_state.h"

namespace tavrix {

constexpr const char* kDumpedIniFolder = "{dumpedinifiles}";

// One target file: its path as the installer names it (after constants) and its lines.
struct DumpedIniFile {
  std::string path;
  std::vector<std::string> lines;
};

struct IniDump {
  std::vector<DumpedIniFile> files;      // in order of first appearance
  std::vector<std::string> viewerLines;  // every file under a ruler and a ";File:" line
};

// Reads the first [INI] section; empty without one.
IniDump BuildIniDump(const ScriptLines& lines, const DumpInputs& inputs);

// The viewer's text (lines with CR LF); empty when there is nothing to show (Msg38).
std::string IniViewText(const ScriptLines& lines, const DumpInputs& inputs);

}  // namespace tavrix
