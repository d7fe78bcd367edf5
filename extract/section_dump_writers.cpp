/*
 * Binds the [Registry], [INI] and [Code] dump writers to the loaded script. The writers share one
 * copy of the inputs and one list of refused lines, which the report reads after the dumps run.
 */
#include "extract/section_dump_writers.h"

#include <memory>

#include "script/ini_dump_files.h"
#include "script/registry_export.h"

namespace tavrix {

DumpResult CodeDumpNotAvailable(const std::string&) { return {}; }

SectionDumps ScriptSectionDumps(const ScriptState& script, DumpInputs inputs, DumpWriter code) {
  SectionDumps dumps;
  dumps.refused = std::make_shared<std::vector<std::string>>();
  // Each std::function copy shares this one DumpInputs, and every call copies it before setting
  // its own folder.
  auto shared = std::make_shared<DumpInputs>(std::move(inputs));
  dumps.registry = [&script, shared](const std::string& folder) {
    DumpInputs in = *shared;
    in.folder = folder;
    RegistryDumpResult result = ExportRegistry(script.Lines, in);
    // An export that reports an error is never counted as written, even if it wrote something.
    return DumpResult{result.error.empty() && result.written, std::move(result.error)};
  };
  dumps.ini = [&script, shared, refused = dumps.refused](const std::string& folder) {
    DumpInputs in = *shared;
    in.folder = folder;
    IniDumpReport report = DumpIni(script.Lines, in);
    // Refused files append to the shared list on every call, so calling this writer twice adds
    // their lines twice.
    for (const IniDumpProblem& problem : report.refused)
      refused->push_back("INI file not written: " + problem.path + " (" + problem.reason + ")");
    if (!report.failed.empty()) {
      const IniDumpProblem& first = report.failed.front();
      // Only the first failure becomes the dump's error text; the rest are not reported.
      return DumpResult{false, first.path + ": " + first.reason};
    }
    return DumpResult{report.written > 0, {}};
  };
  // An empty writer becomes one that reports neither written nor error, so the report leaves the
  // [Code] line out.
  dumps.code = code ? std::move(code) : DumpWriter(CodeDumpNotAvailable);
  return dumps;
}

}  // namespace tavrix
