// The [Registry] section as a .reg file ("Windows Registry Editor Version 5.00"), for the
// viewer or as dump.reg in the extraction folder.
#pragma once
#include <string>
#include <vector>

#include "script/dump_inputs.h"
#include "script/script_state.h"

namespace tavrix {

constexpr const char* kRegistryDumpName = "dump.reg";

// The lines of the export; empty without a [Registry] section. No line holds a line end.
std::vector<std::string> RegistryExportLines(const ScriptLines& lines, const DumpInputs& inputs);

// The bytes of the file: every line followed by CR LF, no byte-order mark.
std::string RegistryFileText(const std::vector<std::string>& exportLines);

// The viewer's text; empty when the export holds no more than its first two lines (the
// viewer then shows Msg37).
std::string RegistryViewText(const ScriptLines& lines, const DumpInputs& inputs);

struct RegistryDumpResult {
  bool written = false;
  std::string error;  // set when the file could not be written (the caller shows Msg12)
};

// Writes dump.reg into inputs.folder when the export holds more than two lines. A link
// planted at dump.reg is refused, never followed.
RegistryDumpResult ExportRegistry(const ScriptLines& lines, const DumpInputs& inputs);

}  // namespace tavrix
