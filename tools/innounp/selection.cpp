/*
 * Decides which installer entries a run takes. The constructor normalises the current folder.
 * Under mask matching it sorts each given name into a set of lowered names or, when the name holds
 * '*' or '?', into a list of masks; under exact matching names are kept as given. Take first
 * requires the path to lie below the folder, then tests the rest, or the whole path, against the
 * names and masks.
 */
#include "innounp/selection.h"

#include "package/mask.h"

namespace tavrix::innounp {

namespace {

// Turns slashes into backslashes and strips leading and trailing backslashes, so "/app/bin/"
// becomes "app\bin" and a name made only of slashes becomes empty.
std::string Trimmed(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  while (!s.empty() && s.front() == '\\') s.erase(0, 1);
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

// Names compare without the case of A-Z only, as masks do.
std::string Lowered(std::string_view s) {
  std::string lowered(s);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

bool IsMask(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

}  // namespace

Selection::Selection(std::string currentFolder, std::vector<std::string> names, NameMatch match)
    : match_(match), folder_(Trimmed(std::move(currentFolder))) {
  for (auto& name : names) {
    if (match_ == NameMatch::kExact) {
      // The program's own lists: the path as listed, nothing read into it.
      if (!name.empty()) names_.insert(std::move(name));
      continue;
    }
    // A name that is empty after trimming, such as "\\", is dropped rather than kept as a name
    // that matches nothing.
    std::string t = Trimmed(std::move(name));
    if (t.empty()) continue;
    if (IsMask(t))
      masks_.push_back(std::move(t));
    else
      names_.insert(Lowered(t));
  }
}

bool Selection::InFolder(const std::string& path) const {
  // The folder must be followed by a backslash: with folder "app", "app\x" passes, while "apple"
  // and "app" itself fail.
  if (path.size() <= folder_.size() || path[folder_.size()] != '\\') return false;
  const std::string_view head = std::string_view(path).substr(0, folder_.size());
  return match_ == NameMatch::kExact ? head == folder_ : package::EqualsNoCase(folder_, head);
}

std::optional<std::string> Selection::Take(const std::string& path) const {
  std::string below = path;
  if (!folder_.empty()) {
    if (!InFolder(path)) return std::nullopt;
    // Strips the folder and its backslash: "app\bin\a.dll" under "app" gives "bin\a.dll".
    below = path.substr(folder_.size() + 1);
  }
  // With no names at all under mask matching, every entry below the folder is taken.
  if (match_ == NameMatch::kMasks && names_.empty() && masks_.empty()) return below;
  // When a folder was stripped, the full path is tried too, so a name given with its folder still
  // matches; the size test skips the repeat when nothing was stripped.
  if (Matches(below) || (below.size() != path.size() && Matches(path))) return below;
  return std::nullopt;
}

bool Selection::Matches(const std::string& path) const {
  if (match_ == NameMatch::kExact) return names_.count(path) != 0;
  if (!names_.empty() && names_.count(Lowered(path))) return true;
  for (const auto& m : masks_)
    if (package::MaskMatches(m, path)) return true;
  return false;
}

}  // namespace tavrix::innounp
