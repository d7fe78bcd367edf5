/*
 * Holds the decisions and small file-system steps behind the single-entry actions. These split an
 * entry's path, place and check its local copy under the work folder, decide how to run or edit
 * it, and prepare a new instance that opens a bundled installer with its slices. The functions
 * keep no state of their own. FetchToWorkFolder uses SplitEntryPath, then LocalCopyPath, then
 * InspectLocalCopy, in that order. A new instance needs the folder from CreateInstanceFolder,
 * which NewInstanceArguments then names.
 */
#include "extract/entry_actions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "contents/contained_path.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "platform/command_line.h"
#include "extract/bundled_detection.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {


// Reads at most four bytes. A shorter or unreadable file gives a shorter or empty string, so the
// magic checks on it simply fail.
std::string FileStart(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char bytes[4] = {};
  in.read(bytes, sizeof bytes);
  return std::string(bytes, static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
}

// A private folder of its own: created now, or an existing real folder of this user.
bool MakePrivateFolder(const std::string& path, bool mustBeNew) {
  // Mode 0700 limits the folder to its owner; the process umask can only narrow it further.
  if (mkdir(path.c_str(), 0700) == 0) return true;
  if (mustBeNew || errno != EEXIST) return false;
  // Without its trailing separator, so that lstat looks at a link rather than through it.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  struct stat info {};
  // An existing path is accepted only when it is a real folder owned by the effective user; a
  // link, a file or another user's folder fails.
  return lstat(bare.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

EntryPath SplitEntryPath(std::string_view caption, std::string_view name) {
  EntryPath entry;
  entry.path.assign(caption);
  entry.path.append(name);
  // Example: caption "\app\" and name "x.dll" give path "app\x.dll", folder "app\" and name
  // "x.dll"; with no backslash, the folder is empty and the name is the whole path.
  if (!entry.path.empty() && entry.path.front() == '\\') entry.path.erase(0, 1);
  const std::size_t slash = entry.path.rfind('\\');
  const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
  entry.folder = entry.path.substr(0, split);
  entry.name = entry.path.substr(split);
  return entry;
}

std::string LocalCopiesFolder(const std::string& workFolder) { return workFolder + "Copies/"; }

std::optional<std::string> LocalCopyPath(const std::string& workFolder, const EntryPath& entry) {
  // An empty work folder, or a name that is not a plain file name, gives nothing before any path
  // is built.
  if (workFolder.empty() || !PlainFileName(entry.name)) return std::nullopt;
  return ContainedPath(LocalCopiesFolder(workFolder), entry.path);
}

LocalCopy InspectLocalCopy(const std::string& path, std::uint64_t listedSize) {
  struct stat info {};
  // Any lstat failure other than a missing entry counts as Stale, so the fetch tries to remove
  // whatever is there.
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? LocalCopy::Missing : LocalCopy::Stale;
  // lstat looks at a link itself, so a link to a file of the right size is Stale, not Reusable.
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == listedSize) return LocalCopy::Reusable;
  return LocalCopy::Stale;
}

std::string FetchLeftover(const std::string& workFolder) { return workFolder + "is-00001.tmp"; }

RunPlan PlanRun(const std::string& localCopy, const std::string& launcher) {
  RunPlan plan;
  const std::string start = FileStart(localCopy);
  // A native program begins with the four ELF bytes, and a script with "#!"; either is run
  // directly only when access grants the run permission.
  const bool native = start == "\x7f" "ELF" || start.starts_with("#!");
  if (native) {
    if (access(localCopy.c_str(), X_OK) == 0) {
      plan.kind = RunKind::Direct;
      plan.arguments = {localCopy};
    } else {
      plan.kind = RunKind::NoRunBit;
      plan.message = "The file is a program without permission to run, so it was not started:\n" + localCopy;
    }
    return plan;
  }
  if (start.starts_with("MZ")) {
    // The launcher setting is split like a command line so that it can carry its own arguments,
    // and the copy is appended last. Example: "L -a" gives {"L", "-a", copy}.
    plan.arguments = platform::SplitCommandLine(launcher);
    if (plan.arguments.empty() || plan.arguments.front().empty()) {
      plan.kind = RunKind::NoLauncher;
      plan.arguments.clear();
      plan.message =
          "The file is a Windows program, and no program to start Windows programs is set "
          "(WineLauncher in the section Custom of the settings file):\n" + localCopy;
      return plan;
    }
    plan.kind = RunKind::Launcher;
    plan.arguments.push_back(localCopy);
    return plan;
  }
  plan.kind = RunKind::OpenAssociated;
  return plan;
}

std::string EditorParameters(std::string_view templateText, const std::string& localCopy) {
  // Example: template "-n %1" becomes " -n "copy""; template "-n" gives ""copy" -n".
  const std::string quoted = "\"" + localCopy + "\"";
  if (templateText.empty()) return quoted;
  std::string text(templateText);
  if (text.front() != ' ') text.insert(0, " ");
  const std::size_t placeholder = text.find("%1");
  if (placeholder == std::string::npos) return quoted + text;
  return text.replace(placeholder, 2, quoted);
}

ViewerColouring ColouringFor(std::string_view name) {
  const std::string extension = LowerExtension(name);
  if (extension == ".ini" || extension == ".reg") return ViewerColouring::Ini;
  if (extension == ".iss") return ViewerColouring::InnoScript;
  return ViewerColouring::None;
}

std::optional<std::string_view> TryOpenCaption(BundledState state, std::string_view name) {
  if (state == BundledState::Bundled) return "MainPm8";
  if (state == BundledState::Candidate &&
      (ContainsNoCase(name, "-0.bin") || LowerExtension(name) == ".exe")) {
    return "MainPm7";
  }
  return std::nullopt;
}

bool TriesAsInstaller(std::string_view path) {
  const std::string extension = LowerExtension(path);
  return extension == ".exe" || extension == ".bin";
}

TryOpenStep DecideTryOpen(bool recognised, int forceIsLoad) {
  if (recognised) return TryOpenStep::OpenUnforced;
  if (forceIsLoad == 1) return TryOpenStep::AskThenForce;
  if (forceIsLoad == 2) return TryOpenStep::Force;
  return TryOpenStep::WarnAndMarkNo;
}

std::vector<std::string> BundledFileSet(const std::vector<std::string>& sortedPaths, std::string_view selected) {
  // binary_search needs sortedPaths ordered by plain string comparison, and the names built here
  // must match the list's text exactly.
  auto listed = [&](const std::string& path) {
    return std::binary_search(sortedPaths.begin(), sortedPaths.end(), path);
  };
  std::vector<std::string> files;
  const std::string extension = LowerExtension(selected);
  std::string pattern;
  int counter = 0;
  if (extension == ".bin") {
    // Example: "s-0.bin" gives the pattern "s-%d.bin" and counter 0, so the loop's first name is
    // the file itself. A ".bin" without "-0.bin" in its name yields an empty set.
    pattern = ReplaceFirst(selected, "-0.bin", "-%d.bin", true);
  } else if (extension == ".exe") {
    files.emplace_back(selected);
    const std::string stem(selected.substr(0, selected.size() - extension.size()));
    // When "stem-0.bin" is listed, the pattern stays empty and the ".exe" is returned alone;
    // otherwise slices from "-1.bin" follow it.
    if (!listed(stem + "-0.bin")) pattern = stem + "-%d.bin";
    counter = 1;
  }
  const std::size_t slot = pattern.find("-%d.bin");
  if (slot == std::string::npos) return files;
  // head keeps the hyphen, and tail starts after "-%d". Example: "a-%d.bin" has slot 1, head "a-"
  // and tail ".bin".
  const std::string head = pattern.substr(0, slot + 1);
  const std::string tail = pattern.substr(slot + 3);
  // The loop stops at the first missing number, so a gap ends the set even when later slices are
  // listed.
  for (;; ++counter) {
    std::string name = head + std::to_string(counter) + tail;
    if (!listed(name)) break;
    files.push_back(std::move(name));
  }
  return files;
}

std::string InstanceFolderName(const std::tm& time) {
  char text[32];
  // tm_mon counts from zero and tm_year from 1900, hence the +1 and the %100 for a two-digit year.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d-%02d.%02d.%02d", time.tm_mday, time.tm_mon + 1,
                time.tm_year % 100, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::optional<std::string> CreateInstanceFolder(const std::string& base, const std::function<std::tm()>& now) {
  if (base.empty() || !MakePrivateFolder(base, false)) return std::nullopt;
  // Two instances started within one second ask again; after a while a counter decides.
  std::string folder;
  // The first ten tries use the plain time name, giving the clock a chance to move on. From the
  // tenth on, a suffix such as "-10" makes the name differ within one second. After 1000 tries it
  // gives up.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    folder = base + InstanceFolderName(now());
    if (attempt >= 10) folder += "-" + std::to_string(attempt);
    folder += "/";
    // mustBeNew means an existing name is never reused, so two instances never share a folder.
    if (MakePrivateFolder(folder, true)) {
      if (!MakePrivateFolder(folder + "TTO/", true)) return std::nullopt;
      return folder;
    }
    // Only a name clash leads to another try; any other mkdir error ends the attempt.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::string InstanceListText(const std::vector<std::string>& fileSet, bool firstCopied) {
  std::string text;
  for (std::size_t i = 0; i < fileSet.size(); ++i) {
    std::string_view path = fileSet[i];
    if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    // "skipthisfile" takes the first line's place, so the text still holds one line per file.
    text += (i == 0 && firstCopied) ? std::string_view("skipthisfile") : path;
    text += "\r\n";
  }
  // Converted to the OEM code page, as RunEntryCommand also does for its list file.
  return platform::AnsiToOem(text);
}

std::vector<std::string> NewInstanceArguments(const std::string& instanceFolder, const std::string& firstName,
                                              const WindowRect& window, bool forced) {
  // Example: left 10, top 20, width 800 and height 600 give "-Pos:10;20;800;600;", with its
  // trailing semicolon.
  std::vector<std::string> arguments = {
      instanceFolder + "TTO/" + firstName,
      "-Pos:" + std::to_string(window.left) + ";" + std::to_string(window.top) + ";" +
          std::to_string(window.width) + ";" + std::to_string(window.height) + ";",
      "-WDir:" + instanceFolder};
  if (forced) arguments.push_back("-ForceLoad");
  return arguments;
}

}  // namespace tavrix
