#include "innounp/selection.h"

#include "package/mask.h"

namespace tavrix::innounp {

namespace {

std::string Trimmed(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  while (!s.empty() && s.front() == '\\') s.erase(0, 1);
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

Selection::Selection(std::string currentFolder, std::vector<std::string> masks)
    : folder_(Trimmed(std::move(currentFolder))) {
  for (auto& m : masks) {
    std::string t = Trimmed(std::move(m));
    if (!t.empty()) masks_.push_back(std::move(t));
  }
}

std::optional<std::string> Selection::Take(const std::string& path) const {
  std::string below = path;
  if (!folder_.empty()) {
    if (path.size() <= folder_.size() || path[folder_.size()] != '\\' ||
        !package::EqualsNoCase(folder_, std::string_view(path).substr(0, folder_.size())))
      return std::nullopt;
    below = path.substr(folder_.size() + 1);
  }
  if (masks_.empty()) return below;
  for (const auto& m : masks_)
    if (package::MaskMatches(m, below) || package::MaskMatches(m, path)) return below;
  return std::nullopt;
}

}  // namespace tavrix::innounp
