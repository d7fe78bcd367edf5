/*
 * Maps the installer's constant folders onto the dump folder and builds the folder that the view
 * commands pass.
 */
#include "script/dump_inputs.h"

#include "script/script_text.h"

namespace tavrix {

std::string RelocateConstantFolders(std::string_view text, const DumpInputs& inputs, std::string_view separator) {
  // The Windows form takes precedence over appOnly and over relocation.
  if (inputs.windows) return WithWindowsFolders(text, *inputs.windows);
  const std::string folder = WithoutTrailingSeparator(inputs.folder);
  if (inputs.appOnly) return ReplaceAllNoCase(text, "{app}", folder);
  if (text.empty()) return std::string(text);
  // Only the first '{' and the first '}' are looked at. Example: folder "/out/", separator "/" and
  // text "{app}\x" give taken "{app}" and the result "/out/{app}\x". A text "{userappdata}\x"
  // matches no constant folder and is returned unchanged.
  const std::size_t open = text.find('{');
  const std::size_t close = text.find('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::string(text);
  const std::string_view taken = text.substr(open, close - open + 1);
  for (std::string_view constant : kConstantFolders) {
    if (taken.find(constant) != std::string_view::npos)
      return ReplaceAllNoCase(text, taken, folder + std::string(separator) + std::string(taken));
  }
  return std::string(text);
}

std::string DumpViewFolder(std::string_view destination, std::string_view folderName) {
  std::string folder(destination);
  // A destination that is empty or has no trailing separator gets '/', so "" becomes "/".
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  std::string_view name = folderName;
  if (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
  // Only one leading separator is stripped, so "\\" is reduced to "\" and then dropped. Example:
  // ("C:\out", "\data\") gives "C:\out/data/".
  const bool dropped = name.empty() || name == "\\" || name == "\\\\" || name == "/" || name == "-none-";
  if (!dropped) {
    // A folder name typed with a trailing backslash names the same folder.
    if (name.back() == '\\' || name.back() == '/') name.remove_suffix(1);
    folder += name;
    folder += '/';
  }
  return folder;
}

}  // namespace tavrix
