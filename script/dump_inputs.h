// What the registry export and the INI dump take besides the script: the folder that
// stands for the installer's constant folders, and the Extract dialog's choices.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include <optional>

#include "script/constant_context.h"
#include "script/windows_folders.h"

namespace tavrix {

struct DumpInputs {
  std::string folder;    // extraction folder (or the view's folder), host form
  bool appOnly = false;  // Extract dialog: extract the {app} folder only (RadioButton3)
  ConstantContext constants;
  // Values shown as Windows would read them: the constant folders become the default
  // Windows folders instead of folders below the dump folder.
  std::optional<WindowsFolders> windows = std::nullopt;
};

// The installer's constant folders that are relocated into the dump folder.
inline constexpr std::array<std::string_view, 12> kConstantFolders = {
    "{app}", "{win}", "{sys}", "{syswow64}", "{sd}", "{pf}", "{pf32}", "{pf64}", "{cf}", "{cf32}", "{cf64}", "{tmp}"};

// In Windows form every constant folder becomes its Windows folder. Otherwise, with appOnly every "{app}" becomes the folder O; otherwise the text from the first "{" to
// the first "}", when it holds a known constant folder, becomes O + separator + that text
// wherever it occurs. O is the folder less its trailing separator.
std::string RelocateConstantFolders(std::string_view text, const DumpInputs& inputs, std::string_view separator);

// The folder the view commands pass: the Extract dialog's destination joined with its
// folder name (dropped when it is "-none-" or only separators), ending with a separator.
std::string DumpViewFolder(std::string_view destination, std::string_view folderName);

}  // namespace tavrix
