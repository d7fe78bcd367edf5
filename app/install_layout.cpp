/*
 * Picks the folder that holds the unpacker: the executable's own folder first, then the installed
 * helper folder below it, and the own folder again when neither has it.
 */
#include "app/install_layout.h"

#include <filesystem>

namespace tavrix {

std::string HelperFolder(const std::string& executableFolder, const std::string& unpackerName,
                         const std::function<bool(const std::string&)>& fileExists) {
  std::string own = executableFolder;
  if (own.empty() || own.back() != '/') own += '/';
  if (fileExists(own + unpackerName)) return own;
  // lexically_normal folds "." and ".." parts as text, without asking the disk; the slash check
  // after it covers a result without one.
  std::string installed = (std::filesystem::path(own) / kInstalledHelperFolder).lexically_normal().string();
  if (installed.empty() || installed.back() != '/') installed += '/';
  return fileExists(installed + unpackerName) ? installed : own;
}

}  // namespace tavrix
