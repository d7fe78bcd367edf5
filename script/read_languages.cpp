/*
 * Runs the language step of opening a script. ReadLanguages stores the names. Only with the
 * custom-message conversion on does it have FindLanguageCodePages learn each language's code page,
 * and then it re-decodes the lines. FindLanguageCodePages writes a list of the messages files and
 * runs the unpacker to extract them into a fresh folder of the work folder. It then reads their
 * code pages and deletes the list and the folder whatever the outcome.
 */
#include "script/read_languages.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/ascii_text.h"
#include "script/custom_message_conversion.h"
#include "script/language_code_pages.h"
#include "script/language_list.h"
#include "unpacker/command_lines.h"

namespace tavrix {

void FindLanguageCodePages(LanguageList& list, const LanguageStepInputs& inputs, const RunCommand& run,
                   const ActivityStatus& status) {
  namespace fs = std::filesystem;
  if (status) status("MainSbt18");
  const std::string folder = inputs.workFolder + kLanguageFolderName + "/";
  const std::string listFile = inputs.workFolder + kLanguageListFileName;
  std::error_code error;
  // Clearing leftovers first keeps files from an earlier run from being read as freshly extracted;
  // errors are ignored.
  fs::remove_all(folder, error);

  const auto command = EmbeddedFilesCommand(inputs.unpackerFileName, inputs.installer, folder, listFile);
  bool extracted = false;
  if (command && run) {
    std::ofstream out(listFile, std::ios::binary | std::ios::trunc);
    out << LanguageListFileText(list.files);
    out.close();
    if (out.good()) {
      const RunResult result = run(*command);
      // A run counts only if it completed and printed something; otherwise every code page is
      // dropped below.
      extracted = result.Completed() && !TrimControl(result.output).empty();
    }
  }
  if (extracted) {
    ResolveCodePages(list.codePages, folder);
  } else {
    list.codePages.clear();
  }
  fs::remove(listFile, error);
  fs::remove_all(folder, error);
}

void ReadLanguages(ScriptState& script, const LanguageStepInputs& inputs, const RunCommand& run,
                   const ActivityStatus& status) {
  // These are reset first so that any early return leaves the script unconverted.
  script.CMSectionConverted = false;
  script.ConvertedLines.clear();
  LanguageList list = ReadLanguageList(script.Lines, script.CMConversionActive);
  script.LanguageNames = list.names;
  if (!script.CMConversionActive || list.files.empty()) return;
  FindLanguageCodePages(list, inputs, run, status);
  if (list.codePages.empty()) return;
  if (status) status("MainSbt19");
  if (auto converted = ConvertCustomMessages(script.Lines, list.codePages)) {
    script.ConvertedLines = std::move(*converted);
    script.CMSectionConverted = true;
  }
}

}  // namespace tavrix
