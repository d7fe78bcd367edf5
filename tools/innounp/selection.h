// Which installer entries a run takes: the -c folder, then names and masks without letter
// case, or (-l) exact names.
#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tavrix::innounp {

enum class NameMatch {
  kMasks,  // names and masks, A-Z without case; no names at all take every entry
  kExact,  // whole paths byte for byte, "*" and "?" plain; no names take nothing
};

class Selection {
 public:
  Selection(std::string currentFolder, std::vector<std::string> names, NameMatch match = NameMatch::kMasks);
  // The entry's path below the current folder when the entry is taken, else nothing.
  // A name matches either that path or the whole path.
  std::optional<std::string> Take(const std::string& path) const;

 private:
  bool Matches(const std::string& path) const;
  bool InFolder(const std::string& path) const;

  NameMatch match_;
  std::string folder_;  // without leading or trailing backslash
  // Plain names are looked up (list files hold thousands); only masks are tried in turn.
  std::unordered_set<std::string> names_;  // A-Z lowered, or as given when exact
  std::vector<std::string> masks_;
};

}  // namespace tavrix::innounp
