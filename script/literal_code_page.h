// The code page the [Code] section's 8-bit literals are read in, so that the rebuilt source
// shows their text: the user's choice, else the installer's first language's.
#pragma once
#include <string>

#include "script/read_languages.h"
#include "script/script_state.h"

namespace tavrix {

// A code page setting ("1251"; empty or anything else: none chosen) as a number, 0 for none.
unsigned ChosenCodePage(const std::string& setting);

// chosen when not 0; else the code page the first language's messages file declares, taken
// out of the installer through run; 0 when the script names no messages file or none is known.
unsigned LiteralCodePage(unsigned chosen, const ScriptLines& script, const LanguageStepInputs& inputs,
                         const RunCommand& run);

}  // namespace tavrix
