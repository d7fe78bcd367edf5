/*
 * Answers each folder from an environment variable, falling back to the password database or fixed
 * paths, and ends it with the separator.
 */
#include "platform/folders.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavrix::platform {

namespace {

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
  return folder;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty()) {
    // An unset or empty HOME falls back to the password database, then to "/".
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return WithSeparator(home.empty() ? std::string("/") : home);
}

std::string TempFolder() {
  std::string tmp = Env("TMPDIR");
  return WithSeparator(tmp.empty() ? std::string("/tmp") : tmp);
}

std::string ConfigFolder() {
  std::string config = Env("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return WithSeparator(config);
  return HomeFolder() + ".config/";
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating NUL, so its returned count gives the length. A failure or empty
  // result gives an empty path, and ExecutableFolder then answers "./".
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string ProgramSearchPath() {
  const char* path = std::getenv("PATH");
  // Only an unset PATH uses the fixed list; a set but empty PATH is returned as it is.
  return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::string ExecutableFolder() {
  std::string path = ExecutablePath();
  auto slash = path.rfind(kSeparator);
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::optional<std::uint64_t> FreeSpace(const std::string& path) {
  std::error_code ec;
  std::filesystem::path probe = path.empty() ? std::filesystem::path(".") : std::filesystem::path(path);
  while (!std::filesystem::exists(probe, ec)) {
    if (!probe.has_parent_path() || probe.parent_path() == probe) return std::nullopt;
    probe = probe.parent_path();
  }
  struct statvfs info {};
  if (statvfs(probe.c_str(), &info) != 0) return std::nullopt;
  // Blocks available to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
  // 4096000.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool FolderIsWritable(const std::string& folder) {
  // Creating an entry needs both write and search permission on the folder.
  return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace tavrix::platform
