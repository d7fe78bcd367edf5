// Which installer entries a run takes: the -c folder, names and masks, without letter case.
#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tavrix::innounp {

class Selection {
 public:
  Selection(std::string currentFolder, std::vector<std::string> masks);
  // The entry's path below the current folder when the entry is taken, else nothing.
  // A name or mask matches either that path or the whole path.
  std::optional<std::string> Take(const std::string& path) const;

 private:
  bool Matches(const std::string& path) const;

  std::string folder_;  // without leading or trailing backslash
  // Plain names are looked up (list files hold thousands); only masks are tried in turn.
  std::unordered_set<std::string> names_;  // A-Z lowered
  std::vector<std::string> masks_;
};

}  // namespace tavrix::innounp
