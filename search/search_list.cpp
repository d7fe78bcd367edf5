/*
 * Keeps the search's candidate items together with a set of their full paths for the duplicate
 * test. The installers counter is a public field, which RecountInstallers rebuilds from the items'
 * statuses. An item's status string drives Untested and counting, while its mark is what is shown
 * and sorted on.
 */
#include "search/search_list.h"

#include <algorithm>
#include <filesystem>

#include "core/ascii_text.h"

namespace tavrix {

bool IsSearchCandidate(const std::string& path, bool processAllFiles) {
  if (processAllFiles) return true;
  const std::string extension = std::filesystem::path(path).extension().string();
  return EqualsNoCase(extension, ".exe") || EqualsNoCase(extension, ".bin");
}

std::string SearchPanelText(const std::string& label, std::optional<std::int64_t> count) {
  return label + " " + (count ? std::to_string(*count) : std::string("-"));
}

bool SearchList::Add(const std::string& path) {
  // Paths are recorded even when duplicates are allowed, so switching the rule off later still
  // finds them.
  if (!allowDuplicates && paths_.count(path)) return false;
  paths_.insert(path);
  // For example, "/tmp/a.exe" gives folder "/tmp/" and name "a.exe". A path without '/' gets an
  // empty folder.
  const std::size_t slash = path.find_last_of('/');
  SearchItem item;
  item.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  item.name = slash == std::string::npos ? path : path.substr(slash + 1);
  items_.push_back(std::move(item));
  return true;
}

void SearchList::SetResult(std::size_t index, bool installer) {
  // An index outside the list is ignored.
  if (index >= items_.size()) return;
  items_[index].status = installer ? "yes" : "no";
  items_[index].mark = installer ? kMarkInstaller : kMarkNotInstaller;
}

std::vector<UntestedItem> SearchList::Untested() const {
  std::vector<UntestedItem> untested;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].status == "unk") untested.push_back({i, items_[i].FullPath()});
  return untested;
}

std::int64_t SearchList::RecountInstallers() {
  installersFound = 0;
  for (const SearchItem& item : items_)
    if (item.status == "yes") ++installersFound;
  return installersFound;
}

void SearchList::Clear() {
  items_.clear();
  paths_.clear();
  installersFound = 0;
}

void SearchList::Sort(int column, bool descending) {
  // Any column other than 1 sorts by name.
  auto key = [column](const SearchItem& item) -> const std::string& { return column == 1 ? item.mark : item.name; };
  // Descending order swaps the operands instead of reversing the result, so equal keys still keep
  // their order.
  std::stable_sort(items_.begin(), items_.end(), [&](const SearchItem& a, const SearchItem& b) {
    return descending ? key(b) < key(a) : key(a) < key(b);
  });
}

}  // namespace tavrix
