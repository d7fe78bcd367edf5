// Fuzz target: the [Registry] export of an arbitrary script. Every line of the .reg text
// must be one of its own kinds: no value can start a key or value line of its own.
#include "script/registry_export.h"
#include "script_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrix;
  fuzz::FuzzScript script;
  fuzz::LoadFuzzScript(data, size, script);
  const DumpInputs inputs{"/out/", size > 1 && (data[1] & 1), script.context};
  const auto lines = RegistryExportLines(script.state.Lines, inputs);
  const std::string text = RegistryFileText(lines);

  std::size_t start = 0;
  bool continued = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') fuzz::Require(i + 1 < text.size() && text[i + 1] == '\n');
    if (text[i] == '\n') fuzz::Require(i > 0 && text[i - 1] == '\r');
    if (text[i] != '\n') continue;
    const std::string_view line(text.data() + start, i - 1 - start);
    if (start == 0) {
      fuzz::Require(line == "Windows Registry Editor Version 5.00");
    } else if (continued && line.substr(0, 2) == "  ") {
      // the rest of a byte list
    } else {
      fuzz::Require(line.empty() || line.front() == '[' || line.front() == ';' || line.front() == '"');
    }
    continued = !line.empty() && line.back() == '\\';
    start = i + 1;
  }
  fuzz::Require(start == text.size());
  return 0;
}
