// The extraction's [Code] dump: the installer's compiled code taken into the work folder,
// decompiled by the helper, and the listing saved as code.txt in the extraction folder.
#pragma once
#include "app/app_state.h"
#include "core/ports.h"
#include "extract/section_dump_writers.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "unpacker/runner.h"

namespace tavrix {

struct CodeDumpPorts {
  MessagePort& messages;
  LogPort& log;
  ProgressPort& progress;
  EventPort& events;
};

// The writer keeps state, settings, texts and the ports by reference. A listing it obtains also
// becomes the cached decompiled code. A decompiler that cannot be started is the dump's
// error (the job shows it under the [Code] dump's message); no listing means nothing written.
DumpWriter DecompiledCodeDump(AppState& state, const CustomSettings& settings, RunnerEnvironment environment,
                              const LanguageTexts& texts, CodeDumpPorts ports);

}  // namespace tavrix
