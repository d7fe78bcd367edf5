/*
 * Handles the target folder and its files: opening the target folder, starting each output file
 * under the overwrite rules, writing bytes and asking for a password, each reporting problems on
 * the console. StartTargetFile first creates the file without replacing it, unless -y is set. Only
 * when the file already exists does it prompt and, on a yes, retry with replacing allowed.
 */
#include "innounp/target_files.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <optional>

namespace tavrix::innounp {

bool OpenTargetFolder(SafeTree& tree, const Options& options, Console& out) {
  std::string failed;
  int error = 0;
  // Without -d the current folder is the target; on failure OpenRoot fills `failed` and `error`
  // for the message.
  if (tree.OpenRoot(options.targetDir.value_or("."), failed, error)) return true;
  out.Line("Error: Setup was unable to create the directory \"" + failed + "\". " + std::strerror(error));
  return false;
}

FileStart StartTargetFile(SafeTree& tree, std::vector<std::string> components, const std::string& shownPath,
                          const Options& options, Console& out, NewFile& file) {
  // With -e only the last component is kept, so {app}\bin\x.dll lands as x.dll directly in the
  // target; `components` must not be empty here.
  if (options.noPaths) components = std::vector<std::string>{components.back()};
  std::string failed, reason;
  // Create is told to refuse an existing file unless -y was given, so the prompt below is reached
  // only without -y.
  CreateStatus status = tree.Create(components, !options.overwrite, file, failed, reason);
  if (status == CreateStatus::kExists) {
    const auto answer =
        options.batch ? std::nullopt : out.Ask("The file " + shownPath + " already exists. Overwrite? (y/n) ");
    // Only "y" or "Y" replaces the file; any other answer, no answer, or batch mode keeps it.
    if (!answer || (*answer != "y" && *answer != "Y")) {
      out.Line("Skipped, the file already exists: " + shownPath);
      return FileStart::kSkipped;
    }
    status = tree.Create(components, false, file, failed, reason);
  }
  if (status == CreateStatus::kFolderFailed) {
    out.Line("Error: Setup was unable to create the directory \"" + failed + "\". " + reason);
    return FileStart::kFailed;
  }
  if (status != CreateStatus::kOk) {
    out.Error("EFCreateError", "Cannot create file " + shownPath + ". " + reason);
    return FileStart::kFailed;
  }
  return FileStart::kStarted;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    // A call interrupted by a signal before writing anything is retried.
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write would otherwise loop forever, so it is reported as a full disk.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    // After a short write the loop goes on with the bytes that did not go out.
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> AskPassword(const Options& options, Console& out, bool& asked) {
  if (options.batch || asked) return std::nullopt;
  // Set before asking, so an empty or failed answer is not asked for again in this run.
  asked = true;
  auto answer = out.Ask("This installation holds encrypted files. Enter the password: ");
  if (!answer || answer->empty()) {
    out.Line("No password was entered.");
    return std::nullopt;
  }
  return answer;
}

}  // namespace tavrix::innounp
