#include "script/code_section.h"

#include <filesystem>
#include <system_error>

#include "core/file_exists.h"
#include "script/literal_code_page.h"
#include "settings/message_keys.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// The error listing with its first line replaced by the Msg40 text; the reasons stay.
std::string WithFailureMessage(const std::string& errorListing, const LanguageTexts& texts) {
  const std::size_t end = errorListing.find('\n');
  // Example: "[ERROR] ...\n; reason: x\n" becomes the failure message followed by "\n; reason:
  // x\n"; text without a newline yields the message alone.
  return texts.Get(kDecompilationFailed) + (end == std::string::npos ? std::string() : errorListing.substr(end));
}

void RemoveWorkFiles(const std::string& workFolder) {
  std::error_code error;
  std::filesystem::remove(workFolder + kCompiledCodeName, error);
  std::filesystem::remove(workFolder + kCodeListingName, error);
}

CodeSectionResult Decompiled(const CodeSectionInputs& inputs, EventPort& events, const LanguageTexts& texts) {
  CodeSectionResult result;
  const std::string compiled = inputs.workFolder + kCompiledCodeName;
  if (!FileExists(compiled)) {
    result.text = texts.Get(kNoCodeSection);
    return result;
  }
  DecompileResult decompiled =
      DecompileFile(inputs.decompiler, compiled, inputs.workFolder + kCodeListingName, events);
  result.status = decompiled.status;
  result.message = std::move(decompiled.message);
  result.stopped = decompiled.status == DecompileStatus::Stopped;
  // An empty listing counts as no code section, not as a usable result.
  if (decompiled.ListingWritten() && !decompiled.text.empty()) {
    result.usable = true;
    result.text = std::move(decompiled.text);
  } else if (decompiled.DecompilationFailed()) {
    result.text = WithFailureMessage(decompiled.text, texts);
  } else {
    result.text = texts.Get(kNoCodeSection);
  }
  return result;
}

}  // namespace

CodeSectionResult DecompileCode(const CodeSectionInputs& inputs, const RunCommand& run, EventPort& events,
                                const LanguageTexts& texts) {
  // A file left by an earlier installer must not be decompiled for this one.
  RemoveWorkFiles(inputs.workFolder);
  CodeSectionResult result;
  const auto command = CompiledCodeCommand(inputs.unpackerFileName, inputs.installer, inputs.workFolder);
  if (!command) {
    result.message = UnquotablePathMessage(inputs.installer);
    result.text = texts.Get(kNoCodeSection);
    return result;
  }
  const RunResult extracted = run(*command);
  // Extraction counts as done only when the command completed and printed something; otherwise the
  // stop state is passed on with the no-code text.
  if (extracted.Completed() && !extracted.output.empty()) {
    CodeSectionInputs decompiling = inputs;
    if (inputs.script && FileExists(inputs.workFolder + kCompiledCodeName)) {
      const LanguageStepInputs languages{inputs.workFolder, inputs.unpackerFileName, inputs.installer};
      decompiling.decompiler.codePage = LiteralCodePage(inputs.decompiler.codePage, *inputs.script, languages, run);
    }
    result = Decompiled(decompiling, events, texts);
  } else {
    result.stopped = extracted.Stopped();
    result.text = texts.Get(kNoCodeSection);
  }
  RemoveWorkFiles(inputs.workFolder);
  return result;
}

}  // namespace tavrix
