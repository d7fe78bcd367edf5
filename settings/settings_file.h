// The settings file: where it lies, and reading or writing it whole on every access.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "settings/ini_image.h"

namespace tavrix {

// Where the settings file lies: beside the executable, named after it with the extension
// ".dat", when that folder is writable; otherwise the same file name in the user's
// configuration folder, below a folder named after the program.
std::string SettingsFilePath(const std::string& executablePath, bool executableFolderWritable,
                             const std::string& configFolder);
// The same for the running program; an installed program (see IsInstalledProgram) always
// uses the configuration folder. programName, when given, replaces the executable's own
// name: the terminal front end reads the window's file.
std::string DefaultSettingsFilePath(const std::string& programName = {});

// No settings object stays open: every read loads the whole file, every write loads it,
// changes the image and replaces the file at once (a temporary file renamed over it, so a
// crash in the middle never leaves a truncated file).
class SettingsFile {
 public:
  enum class LoadState { Loaded, Missing, Unreadable };

  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The whole file; an absent or unreadable file gives an empty image.
  IniImage Load(LoadState* state = nullptr) const;
  // Loads, lets change() edit the image, writes the whole image back. False when the file
  // could not be written; a file that exists but cannot be read is never overwritten.
  bool Update(const std::function<void(IniImage&)>& change) const;

  std::string ReadSetting(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
  bool WriteSetting(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  bool Store(const IniImage& image) const;
  std::string path_;
};

// Writes text to path through a temporary file in the same folder and a rename; the
// folder is created when missing. Keeps the permissions of a file it replaces.
bool WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace tavrix
