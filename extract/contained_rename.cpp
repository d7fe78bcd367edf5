#include "extract/contained_rename.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "extract/file_hash.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {

// A directory descriptor closed with its scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// One name inside one folder: not empty, not "." or "..", no separator, no NUL.
bool StaysInFolder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The characters that make a name invalid for renaming (the Msg7 check).
bool HasInvalidCharacter(std::string_view name) {
  return name.empty() || name.find_first_of("\"*/:<>?\\|") != std::string_view::npos;
}

std::string Joined(const std::vector<std::string>& folder, const std::string& name) {
  std::string path;
  for (const auto& part : folder) path += part + "/";
  return path + name;
}

std::string RefusedLine(const ScriptRename& rename, std::string_view reason) {
  return "Not renamed: " + rename.installerPath + " to \"" + rename.to + "\" (" + std::string(reason) + ")";
}

constexpr std::string_view kLeavesFolder = "the name leads out of the extraction folder";
constexpr std::string_view kLinkInPath = "a symbolic link stands in its path";
constexpr std::string_view kNotAFile = "it is not a regular file";
constexpr std::string_view kTargetTaken = "another entry was already renamed to this name";

enum class Walk { Opened, Missing, Link };

// Opens the entry's folder below root without following any link.
Walk OpenFolder(int root, const std::vector<std::string>& folder, Fd& out) {
  Fd current(dup(root));
  if (!current.ok()) return Walk::Missing;
  for (const auto& part : folder) {
    int next = openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      struct stat info {};
      if (fstatat(current.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return Walk::Link;
      return Walk::Missing;
    }
    current = Fd(next);
  }
  out = std::move(current);
  return Walk::Opened;
}

bool SameContent(int dir, const std::string& a, const std::string& b) {
  Fd fa(openat(dir, a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  Fd fb(openat(dir, b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fa.ok() || !fb.ok()) return false;
  struct stat sa {}, sb {};
  if (fstat(fa.get(), &sa) != 0 || fstat(fb.get(), &sb) != 0 || sa.st_size != sb.st_size) return false;
  auto ha = MurmurHash2OfFile(fa.get());
  auto hb = MurmurHash2OfFile(fb.get());
  return ha && hb && *ha == *hb;
}

enum class Step { Renamed, Kept, Link, NotAFile, SourceMissing, DeleteFailed, RenameFailed };

// One rename inside an opened folder. Names are plain names here: no link is followed,
// and a taken name is replaced only as the conflict rule allows.
Step RenameInFolder(int dir, const ScriptRename& rename, RenameConflict conflict) {
  struct stat from {}, to {};
  const bool hasSource = fstatat(dir, rename.from.c_str(), &from, AT_SYMLINK_NOFOLLOW) == 0;
  const bool hasTarget = fstatat(dir, rename.to.c_str(), &to, AT_SYMLINK_NOFOLLOW) == 0;
  if ((hasSource && S_ISLNK(from.st_mode)) || (hasTarget && S_ISLNK(to.st_mode))) return Step::Link;
  if (!hasSource) return Step::SourceMissing;
  if (!S_ISREG(from.st_mode)) return Step::NotAFile;
  if (hasTarget) {
    if (from.st_dev == to.st_dev && from.st_ino == to.st_ino) return Step::Kept;  // one file, two names
    if (conflict == RenameConflict::ReplaceWhenSame && !SameContent(dir, rename.from, rename.to))
      return Step::Kept;  // a different file already has the name: both stay
    if (unlinkat(dir, rename.to.c_str(), 0) != 0) return Step::DeleteFailed;
  }
  if (renameat(dir, rename.from.c_str(), dir, rename.to.c_str()) != 0) return Step::RenameFailed;
  return Step::Renamed;
}

}  // namespace

std::string RenameSourcePath(const std::string& folder, const ScriptRename& rename) {
  return folder + Joined(rename.folder, rename.from);
}

std::string RenameTargetPath(const std::string& folder, const ScriptRename& rename) {
  return folder + Joined(rename.folder, rename.to);
}

RenameOutcome RenameExtractedFiles(const std::string& folder, const std::vector<ScriptRename>& renames,
                                   RenameConflict conflict, const LanguageTexts& texts,
                                   const AskToGoOn& ask, const std::function<void()>& keepResponsive) {
  RenameOutcome outcome;
  Fd root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::set<std::string> targets;  // new names given so far, relative to the folder
  // Entries come folder by folder: the last folder opened serves the next entry too.
  // Renames change no folder (only regular files move), so a kept answer stays true.
  std::optional<std::vector<std::string>> openFolder;
  Fd dir;
  Walk walk = Walk::Missing;

  std::size_t done = 0;
  for (const auto& rename : renames) {
    if (keepResponsive && ++done % kRenamesBetweenEvents == 0) keepResponsive();
    const std::string source = RenameSourcePath(folder, rename);
    const std::string target = RenameTargetPath(folder, rename);
    auto problem = [&](std::string_view key, std::initializer_list<std::string_view> values) {
      if (!ask(FillPattern(texts.Get(key), values))) outcome.aborted = true;
    };
    auto refuse = [&](std::string_view reason) { outcome.refused.push_back(RefusedLine(rename, reason)); };

    if (HasInvalidCharacter(rename.from) || HasInvalidCharacter(rename.to)) {
      problem(kRenameToInvalidName, {source, target});
    } else if (!StaysInFolder(rename.from) || !StaysInFolder(rename.to) ||
               !std::all_of(rename.folder.begin(), rename.folder.end(), StaysInFolder)) {
      refuse(kLeavesFolder);
    } else if (rename.from == rename.to) {
      // Already named so: replacing the file by itself would only delete it.
    } else if (targets.count(Joined(rename.folder, rename.to))) {
      refuse(kTargetTaken);
    } else {
      if (openFolder != rename.folder) {
        dir = Fd();
        walk = root.ok() ? OpenFolder(root.get(), rename.folder, dir) : Walk::Missing;
        openFolder = rename.folder;
      }
      switch (walk == Walk::Opened ? RenameInFolder(dir.get(), rename, conflict)
                                   : walk == Walk::Link ? Step::Link : Step::SourceMissing) {
        case Step::Renamed:
          ++outcome.renamed;
          targets.insert(Joined(rename.folder, rename.to));
          break;
        case Step::Kept: break;
        case Step::Link: refuse(kLinkInPath); break;
        case Step::NotAFile: refuse(kNotAFile); break;
        case Step::SourceMissing: problem(kCannotFindFile, {source}); break;
        case Step::DeleteFailed: problem(kCannotDeleteFile, {target}); break;
        case Step::RenameFailed: problem(kCannotRenameFile, {source, target}); break;
      }
    }
    if (outcome.aborted) break;
  }
  return outcome;
}

}  // namespace tavrix
