/*
 * Records what lies under each dump name in the extraction folder before the unpacker runs:
 * device, inode, size and modification time, or absence. After the run it compares each name with
 * that record to tell whether the run wrote it. Before must come first; a guard whose folder was
 * never set answers false for every name.
 */
#include "extract/dump_name_clash.h"

#include <sys/stat.h>

#include "script/ini_dump.h"

namespace tavrix {

DumpNameGuard::Identity DumpNameGuard::Of(const std::string& path) {
  struct stat info {};
  // A name that lstat cannot read counts as absent, and lstat records a link's own identity rather
  // than its target's.
  if (lstat(path.c_str(), &info) != 0) return {};
  return {true,
          static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino),
          static_cast<unsigned long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec),
          static_cast<long long>(info.st_mtim.tv_nsec)};
}

DumpNameGuard DumpNameGuard::Before(const std::string& folder) {
  DumpNameGuard guard;
  guard.folder_ = folder;
  for (const char* name : {kRegistryDumpName, kCodeDumpName, kConvertedScriptName, kDumpedIniFolder})
    guard.before_[name] = Of(folder + name);
  return guard;
}

bool DumpNameGuard::ExtractedByRun(const std::string& name) const {
  if (folder_.empty()) return false;  // no run was watched
  const Identity now = Of(folder_ + name);
  if (!now.present) return false;
  const auto found = before_.find(name);
  // A name with no record, or whose identity differs in any field, was written during the run.
  return found == before_.end() || !(found->second == now);
}

std::string DumpNameGuard::ClashLine(const std::string& name) {
  return name + " not written: the installer has a file of that name in the folder";
}

}  // namespace tavrix
