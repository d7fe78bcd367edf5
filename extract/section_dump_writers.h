// The extraction's section dumps written from the loaded script: [Registry] as dump.reg,
// [INI] as files below "{dumpedinifiles}", [Code] as code.txt.
#pragma once
#include <functional>
#include <string>

#include "extract/extraction_report.h"
#include "script/dump_inputs.h"
#include "script/script_state.h"

namespace tavrix {

// The [Code] dump while the program has no way to decompile the installer's compiled
// code: it writes nothing (the report leaves its line out).
DumpResult CodeDumpNotAvailable(const std::string& folder);

// The three writers over script (kept by reference: it must outlive the dumps). inputs
// holds everything but the folder, which each writer takes from its call. A [Registry]
// or [INI] file that cannot be written is that dump's error; INI files refused for the
// folder's safety become lines of the report.
SectionDumps ScriptSectionDumps(const ScriptState& script, DumpInputs inputs, DumpWriter code);

}  // namespace tavrix
