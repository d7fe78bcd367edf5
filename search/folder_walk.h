// Walking a chosen folder for search candidates: depth first in the order the file
// system gives, hidden entries included, stoppable before every entry.
#pragma once
#include <atomic>
#include <functional>
#include <string>

namespace tavrix {

struct FolderWalkOptions {
  bool withSubfolders = true;
  bool processAllFiles = false;
};

// Calls onCandidate with the path of every candidate file below folder. Symbolic links
// are followed wherever they lead, and no folder is walked twice, so link cycles end. Unreadable folders are skipped. Returns false when
// stop was set before the walk ended. Safe to run on a thread of its own.
bool WalkSearchFolder(const std::string& folder, const FolderWalkOptions& options,
                      const std::atomic<bool>& stop,
                      const std::function<void(const std::string& path)>& onCandidate);

}  // namespace tavrix
