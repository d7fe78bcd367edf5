#include "search/folder_walk.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "search/search_list.h"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

class Walker {
 public:
  Walker(const FolderWalkOptions& options, const std::atomic<bool>& stop,
         const std::function<void(const std::string&)>& onCandidate)
      : options_(options), stop_(stop), onCandidate_(onCandidate) {}

  bool Run(const fs::path& folder) {
    std::error_code error;
    root_ = fs::canonical(folder, error);
    if (error || !fs::is_directory(root_, error)) return !stop_;
    Enter(folder, root_);
    while (!stack_.empty()) {
      if (stop_) return false;
      Open& open = stack_.back();
      if (open.entries == fs::directory_iterator()) {
        stack_.pop_back();
        continue;
      }
      const fs::directory_entry entry = *open.entries;
      const fs::path canonicalParent = open.canonical;
      open.entries.increment(error);
      if (error) open.entries = fs::directory_iterator();  // the rest of that folder is unreadable
      Visit(entry, canonicalParent);
    }
    return !stop_;
  }

 private:
  struct Open {
    fs::directory_iterator entries;
    fs::path canonical;  // the folder's real place
  };

  // Opens a folder unless its real place was walked already.
  void Enter(const fs::path& shown, const fs::path& canonical) {
    if (!visited_.insert(canonical).second) return;
    std::error_code error;
    fs::directory_iterator it(shown, fs::directory_options::skip_permission_denied, error);
    if (!error) stack_.push_back({std::move(it), canonical});
  }

  void Visit(const fs::directory_entry& entry, const fs::path& canonicalParent) {
    std::error_code error;
    bool directory = false;
    fs::path canonical;
    if (entry.is_symlink(error)) {
      // A link is followed wherever it leads, as a shortcut the user made; the folders'
      // real places keep a cycle from being walked again.
      canonical = fs::canonical(entry.path(), error);
      if (error) return;  // dangling
      directory = fs::is_directory(canonical, error);
    } else {
      // The type the folder listing gave; only links need a look at their target.
      directory = entry.is_directory(error);
      canonical = canonicalParent / entry.path().filename();
    }
    if (error) return;
    if (directory) {
      if (options_.withSubfolders) Enter(entry.path(), canonical);
    } else if (IsSearchCandidate(entry.path().string(), options_.processAllFiles)) {
      onCandidate_(entry.path().string());
    }
  }

  const FolderWalkOptions& options_;
  const std::atomic<bool>& stop_;
  const std::function<void(const std::string&)>& onCandidate_;
  fs::path root_;
  std::vector<Open> stack_;
  std::set<fs::path> visited_;
};

}  // namespace

bool WalkSearchFolder(const std::string& folder, const FolderWalkOptions& options,
                      const std::atomic<bool>& stop,
                      const std::function<void(const std::string& path)>& onCandidate) {
  try {
    return Walker(options, stop, onCandidate).Run(folder);
  } catch (...) {
    return !stop;  // out of memory on an absurd tree: what was found stays found
  }
}

}  // namespace tavrix
