// The single-file actions' logic: where one entry's local copy lives, the unpacker line that
// fetches it, what "run" means for it, and opening a bundled installer in a new instance.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contents/file_entry.h"
#include "extract/detection_run.h"
#include "settings/centering.h"

namespace tavrix {

// E: folder + name with one leading backslash removed; D: E up to its last backslash
// (included); N: the rest.
struct EntryPath {
  std::string path;
  std::string folder;
  std::string name;
};
EntryPath SplitEntryPath(std::string_view caption, std::string_view name);

// <W>Copies/: the single-file actions' copies, each at its entry's own path below it.
std::string LocalCopiesFolder(const std::string& workFolder);

// The local copy of one entry: its path below the copies folder, so that two entries of one
// name in different folders never share a copy. Nothing when the path is no plain file path,
// so an installer's name never places a file outside the work folder.
std::optional<std::string> LocalCopyPath(const std::string& workFolder, const EntryPath& entry);

// Missing: fetch. Reusable: a regular file of the listed size is there already. Stale:
// something else is there (another size, a link, a folder): delete it, then fetch.
enum class LocalCopy { Missing, Reusable, Stale };
LocalCopy InspectLocalCopy(const std::string& path, std::uint64_t listedSize);

// Left behind by some unpacker runs in the work folder; deleted after every fetch.
std::string FetchLeftover(const std::string& workFolder);  // W + "is-00001.tmp"

// What "run" does with a local copy on this host.
enum class RunKind {
  Direct,          // a native program or a script with its run bit: started without a shell
  Launcher,        // a Windows program started through the launcher setting
  NoLauncher,      // a Windows program and no launcher configured: tell the user
  NoRunBit,        // a native program or script that lacks its run bit: tell the user
  OpenAssociated,  // anything else: the desktop's associated program
};
struct RunPlan {
  RunKind kind = RunKind::OpenAssociated;
  std::vector<std::string> arguments;  // program and arguments for Direct and Launcher
  std::string message;                 // for NoLauncher and NoRunBit
};
// launcher: the WineLauncher setting of the Custom section, which may carry arguments.
RunPlan PlanRun(const std::string& localCopy, const std::string& launcher);

// The parameters of external editor K: the quoted copy alone for an empty template;
// otherwise the template with a blank in front, its first "%1" replaced by the quoted
// copy, or the quoted copy followed by the template when it holds no "%1".
std::string EditorParameters(std::string_view templateText, const std::string& localCopy);

// The internal viewer's colouring by the lower-cased extension of the name.
enum class ViewerColouring { None, Ini, InnoScript };
ViewerColouring ColouringFor(std::string_view name);

// "Try to open" in the context menu: its caption key, or nothing when hidden.
std::optional<std::string_view> TryOpenCaption(BundledState state, std::string_view name);
// Only ".exe" and ".bin" entries are tried as installers.
bool TriesAsInstaller(std::string_view path);

// After the local copy of an entry was checked with the identification.
enum class TryOpenStep {
  OpenUnforced,    // recognised: mark "bundled" and open
  WarnAndMarkNo,   // ForceISLoad 0: mark "no", warning with OK
  AskThenForce,    // ForceISLoad 1: warning with OK and Ignore; Ignore marks "-" and opens forced
  Force,           // ForceISLoad 2: mark "-" and open forced
};
TryOpenStep DecideTryOpen(bool recognised, int forceIsLoad);

// The files of a bundled installer: the entry itself and its slices "-1.bin", "-2.bin" ...
// as far as the list holds them (sortedPaths: every entry's folder + name, sorted). An
// ".exe" beside a "-0.bin" of its own name is taken alone; a "-0.bin" takes its slices.
std::vector<std::string> BundledFileSet(const std::vector<std::string>& sortedPaths, std::string_view selected);

// "dd.mm.yy-hh.mm.ss": the name of a new instance's folder.
std::string InstanceFolderName(const std::tm& time);
// Creates base + a fresh InstanceFolderName + "/" and its "TTO/" below it, both private to
// the user; never reuses an existing folder and never follows a link. Nothing on failure.
std::optional<std::string> CreateInstanceFolder(const std::string& base, const std::function<std::tm()>& now);

// The TTOList.txt text: one path per line (without a leading backslash), CR LF ends, the
// first replaced by "skipthisfile" when its copy was placed already.
std::string InstanceListText(const std::vector<std::string>& fileSet, bool firstCopied);

// The arguments of the new instance: the installer in TTO/, "-Pos:l;t;w;h;", "-WDir:<T>",
// and "-ForceLoad" when forced.
std::vector<std::string> NewInstanceArguments(const std::string& instanceFolder, const std::string& firstName,
                                              const WindowRect& window, bool forced);

}  // namespace tavrix
