/*
 * Builds a per-user work area under the temporary folder and creates in it a new folder named
 * after the local time. It also deletes such folders again without following symbolic links.
 * CreateFreshWorkFolder checks the area through one open descriptor and makes the time-named
 * folder relative to it, so a path swapped afterwards cannot redirect it. RemoveTree and
 * RemoveContents walk folders through descriptors opened with O_NOFOLLOW and delete children
 * before their parent.
 */
#include "app/work_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrix {

namespace {

// Candidates per name are the bare name, then "-2" through "-1000"; when all are taken the result
// is the "no free folder name" error.
constexpr int kMaxSuffix = 1000;

// Reads errno, so it must run before any other call can change it; a null error pointer skips the
// message.
void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

// Strips trailing slashes but keeps a lone "/", so "/tmp/x//" becomes "/tmp/x" and "/" stays "/"
// for RemoveTree's root check.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Removes everything inside the open folder dirFd.
void RemoveContents(int dirFd) {
  // fdopendir takes over the descriptor and closedir closes it, so a duplicate is listed while
  // dirFd stays open for the *at calls below and for the caller.
  int listFd = dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);  // read all names first, so only one handle a level stays open
  for (const std::string& name : names) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW reports a link as a link, so it falls to the plain unlink branch and its
    // target is left alone; entries that vanished meanwhile are skipped.
    if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) {
        RemoveContents(sub);
        close(sub);
      }
      // Runs even when the subfolder could not be opened; rmdir then fails on a non-empty folder,
      // silently.
      unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(dirFd, name.c_str(), 0);
    }
  }
}

}  // namespace

std::string WorkArea(const std::string& tempFolder) {
  // Adds no separator, so tempFolder must end in one: "/tmp/" and user id 1000 give
  // "/tmp/Tavrix-1000".
  return tempFolder + "Tavrix-" + std::to_string(geteuid());
}

std::string WorkFolderName(const std::tm& t) {
  char name[32];
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the two-digit % 100.
  std::snprintf(name, sizeof name, "%02d.%02d.%02d-%02d.%02d.%02d", t.tm_mday, t.tm_mon + 1,
                t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

std::string CreateFreshWorkFolder(const std::string& tempFolder, const std::tm& localTime,
                                  std::string* error) {
  const std::string base = WorkArea(tempFolder);
  // An area that already exists is accepted here and checked below through its descriptor.
  if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, "cannot create " + base);
    return {};
  }
  // O_NOFOLLOW refuses a link in place of the folder; the owner check refuses a folder
  // that someone else made, whose contents they could change under us.
  const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (baseFd < 0) {
    SetError(error, "cannot open " + base);
    return {};
  }
  struct stat info {};
  if (fstat(baseFd, &info) != 0 || info.st_uid != geteuid()) {
    close(baseFd);
    if (error) *error = base + " belongs to another user";
    return {};
  }
  // Clears any group or other permission bits, so only the owner keeps access.
  if ((info.st_mode & 077) != 0) fchmod(baseFd, 0700);

  const std::string name = WorkFolderName(localTime);
  std::string result;
  for (int suffix = 1; suffix <= kMaxSuffix && result.empty(); ++suffix) {
    const std::string candidate = suffix == 1 ? name : name + "-" + std::to_string(suffix);
    // mkdir is atomic and never follows a link of that name: a taken name means "next".
    if (mkdirat(baseFd, candidate.c_str(), 0700) == 0) {
      result = base + "/" + candidate + "/";
    } else if (errno != EEXIST) {
      SetError(error, "cannot create " + base + "/" + candidate);
      break;
    }
  }
  // Set only when every candidate was taken, not when a mkdirat failure already filled error.
  if (result.empty() && error && error->empty()) *error = "no free folder name in " + base;
  close(baseFd);
  return result;
}

void RemoveTree(const std::string& path) {
  const std::string target = WithoutTrailingSeparators(path);
  // An empty path or the root itself is never deleted.
  if (target.empty() || target == "/") return;
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    unlink(target.c_str());
    return;
  }
  const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  RemoveContents(fd);
  close(fd);
  // Removes the emptied folder by name; this fails silently if something appeared in it meanwhile.
  rmdir(target.c_str());
}

void RemoveTavrixFolderWhenEmpty(const std::string& tempFolder) {
  rmdir(WorkArea(tempFolder).c_str());  // fails, as wanted, unless empty
}

}  // namespace tavrix
