/*
 * Finds where the settings file lives and reads or rewrites it whole, converting between the
 * system's ANSI code page and UTF-8 as text enters or leaves the file. Load gives a parsed image
 * and reports whether the file was loaded, missing or unreadable. Update loads, applies the
 * caller's edit and stores, refusing only an unreadable file. Store hands the serialized text to
 * WriteFileAtomically, which swaps in a temporary file by rename.
 */
#include "settings/settings_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_exists.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "settings/installed_program.h"

namespace tavrix {

namespace fs = std::filesystem;

// Example: /opt/tavrix/tavrix gives /opt/tavrix/tavrix.dat when that folder is writable.
// Otherwise, with config folder /c, it gives /c/tavrix/tavrix.dat, where the stem names the
// subfolder.
std::string SettingsFilePath(const std::string& executablePath, bool executableFolderWritable,
                             const std::string& configFolder) {
  fs::path exe(executablePath);
  fs::path name = exe.filename();
  name.replace_extension(".dat");
  if (executableFolderWritable) return (exe.parent_path() / name).string();
  fs::path folder(configFolder);
  return (folder / exe.stem() / name).string();
}

std::string DefaultSettingsFilePath(const std::string& programName) {
  std::string exe = platform::ExecutablePath();
  if (exe.empty()) exe = platform::ExecutableFolder() + "tavrix";
  // A given programName replaces the running executable's own name, so both the folder rule and
  // the file name follow it.
  if (!programName.empty()) exe = platform::ExecutableFolder() + programName;
  // An installed program keeps its settings in the user's folder even when it could
  // write beside itself (as root).
  const bool installed = IsInstalledProgram(exe, "innounp.exe", [](const std::string& p) { return FileExists(p); });
  return SettingsFilePath(exe, !installed && platform::FolderIsWritable(platform::ExecutableFolder()),
                          platform::ConfigFolder());
}

namespace {

// The file is in the ANSI code page; the program's text is UTF-8.
std::string FromAnsi(std::string text) {
  const auto& cp = platform::SystemCodePages();
  return cp.ansi == "UTF-8" ? text : platform::ConvertText(text, cp.ansi, "UTF-8");
}
std::string ToAnsi(std::string text) {
  const auto& cp = platform::SystemCodePages();
  return cp.ansi == "UTF-8" ? text : platform::ConvertText(text, "UTF-8", cp.ansi);
}

}  // namespace

IniImage SettingsFile::Load(LoadState* state) const {
  std::error_code ec;
  auto set = [&](LoadState s) {
    if (state) *state = s;
  };
  // A failing existence check counts as unreadable, not missing, so Update will not write defaults
  // over a file that may be there.
  if (!fs::exists(path_, ec)) {
    set(ec ? LoadState::Unreadable : LoadState::Missing);
    return {};
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in || fs::is_directory(path_, ec)) {
    set(LoadState::Unreadable);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    set(LoadState::Unreadable);
    return {};
  }
  set(LoadState::Loaded);
  return IniImage::Parse(FromAnsi(text.str()));
}

bool SettingsFile::Update(const std::function<void(IniImage&)>& change) const {
  LoadState state;
  // A missing file still goes ahead with an empty image, so the first write creates the file.
  IniImage image = Load(&state);
  // Writing over a file we could not read would replace what the user has with defaults.
  if (state == LoadState::Unreadable) return false;
  change(image);
  return Store(image);
}

bool SettingsFile::Store(const IniImage& image) const {
  return WriteFileAtomically(path_, ToAnsi(image.Serialize()));
}

std::string SettingsFile::ReadSetting(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
  auto value = Load().Value(section, key);
  return value ? *value : std::string(defaultValue);
}

bool SettingsFile::WriteSetting(std::string_view section, std::string_view key,
                                std::string_view value) const {
  // All three parts are checked before anything is loaded, so a rejected value leaves the file
  // untouched.
  if (!FitsOnOneLine(section) || !FitsOnOneLine(key) || !FitsOnOneLine(value)) return false;
  return Update([&](IniImage& image) { image.SetValue(section, key, value); });
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
  std::error_code ec;
  fs::path target(path);
  // Through a link, the file it points to is the one to replace.
  if (fs::is_symlink(target, ec)) {
    // Resolving the link makes the rename below replace the file it points to, instead of turning
    // the link into a plain file.
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return false;
    target = resolved;
  }
  fs::path folder = target.parent_path();
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return false;
    fs::permissions(folder, fs::perms::owner_all, ec);
  }

  // The temporary file lies in the target's own folder so the final rename stays on one file
  // system. mkstemp fills in the XXXXXX and creates the file.
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    // A file the user made read-only, or may not write, is not ours to replace.
    const bool readOnly = (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                          faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
    if (readOnly) {
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    // A new file gets the mode any newly created file would get.
    mode_t mask = umask(0);
    // The umask can only be read by setting it, so it is set to 0 and at once put back. With a
    // mask of 022, the new file gets 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }

  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  // Retries writes interrupted by a signal and carries on after partial writes until every byte is
  // out.
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // fsync before the rename puts the data on disk before the name switches. On any failure the
  // temporary file is removed and the old file stays as it was.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace tavrix
