/*
 * Decides from the executable's normalized path whether the program is installed. The existence
 * test is passed in by the caller.
 */
#include "settings/installed_program.h"

#include <filesystem>

namespace tavrix {

bool IsInstalledProgram(const std::string& executablePath, const std::string& unpackerName,
                        const std::function<bool(const std::string&)>& fileExists) {
  namespace fs = std::filesystem;
  // Normalizing folds "." and "..", so "/usr/local/bin/../bin/x" still starts with "/usr/". The
  // "/usr/" prefix also covers /usr/local.
  const fs::path exe = fs::path(executablePath).lexically_normal();
  for (const char* prefix : {"/usr/", "/opt/"})
    if (exe.string().rfind(prefix, 0) == 0) return true;
  const fs::path folder = exe.parent_path();
  // An unpacker beside the program gives false, even when the helper folder also holds one.
  if (fileExists((folder / unpackerName).string())) return false;
  return fileExists(((folder / kInstalledHelperFolder).lexically_normal() / unpackerName).string());
}

}  // namespace tavrix
