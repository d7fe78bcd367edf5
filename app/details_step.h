// Running the details command: the open's details step and the lines of the setup
// properties.
#pragma once
#include <string>

#include "contents/setup_details.h"
#include "core/ports.h"
#include "unpacker/runner.h"

namespace tavrix {

// Open step: runs the details command through run (progress off) and updates state.
// A failed or stopped run reads as an output without any of the expected texts.
void ReadSetupDetails(const std::string& installer, const std::string& unpackerFileName,
                      const ScriptLines& script, const RunCommand& run, const LanguageTexts& texts,
                      DetailsWindowState& state);

// Runs the details command with -m and fills details; false after an error message
// (missing file: Msg70; failed, stopped or empty run: Msg49). Sizes take the decimal
// separator the list writes them with.
bool FillPropertiesDetails(const std::string& installer, const std::string& unpackerFileName,
                           const ScriptLines& script, const RunCommand& run, const LanguageTexts& texts,
                           MessagePort& messages, PropertiesDetails& details, char decimalSeparator = '.');

}  // namespace tavrix
