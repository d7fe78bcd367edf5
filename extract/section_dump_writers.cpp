#include "extract/section_dump_writers.h"

#include <memory>
#include <stdexcept>

#include "script/ini_dump_files.h"
#include "script/registry_export.h"

namespace tavrix {

bool CodeDumpNotAvailable(const std::string&) { return false; }

SectionDumps ScriptSectionDumps(const ScriptState& script, DumpInputs inputs, CodeDumpWriter code) {
  SectionDumps dumps;
  dumps.refused = std::make_shared<std::vector<std::string>>();
  auto shared = std::make_shared<DumpInputs>(std::move(inputs));
  dumps.registry = [&script, shared](const std::string& folder) {
    DumpInputs in = *shared;
    in.folder = folder;
    RegistryDumpResult result = ExportRegistry(script.Lines, in);
    if (!result.error.empty()) throw std::runtime_error(result.error);
    return result.written;
  };
  dumps.ini = [&script, shared, refused = dumps.refused](const std::string& folder) {
    DumpInputs in = *shared;
    in.folder = folder;
    IniDumpReport report = DumpIni(script.Lines, in);
    for (const IniDumpProblem& problem : report.refused)
      refused->push_back("INI file not written: " + problem.path + " (" + problem.reason + ")");
    if (!report.failed.empty()) throw std::runtime_error(report.failed.front().reason);
    return report.written > 0;
  };
  dumps.code = code ? std::move(code) : CodeDumpWriter(CodeDumpNotAvailable);
  return dumps;
}

}  // namespace tavrix
