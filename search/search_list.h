// The candidate list of the installer search: its items, marks, duplicates rule and
// the installers counter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tavrix {

inline constexpr const char* kMarkUntested = "?";
inline constexpr const char* kMarkInstaller = "+";
inline constexpr const char* kMarkNotInstaller = "\xE2\x80\x93";  // en dash

struct SearchItem {
  std::string name;    // without folder
  std::string mark = kMarkUntested;
  std::string folder;  // with its trailing separator
  std::string spare = "-";
  std::string status = "unk";  // "unk", "yes" or "no"
  std::string FullPath() const { return folder + name; }
};

// A file is a candidate when all files are processed, or by its extension (.exe, .bin).
bool IsSearchCandidate(const std::string& path, bool processAllFiles);

// A status panel: its label, a blank, and the count or "-".
std::string SearchPanelText(const std::string& label, std::optional<std::int64_t> count);

struct UntestedItem {
  std::size_t index;
  std::string path;
};

class SearchList {
 public:
  bool allowDuplicates = false;

  // AddSearchFile: appends the file unless the same full path is listed (exact case)
  // and duplicates are not allowed. True when an item was added.
  bool Add(const std::string& path);
  // Marks an item as tested.
  void SetResult(std::size_t index, bool installer);
  // The items still "unk", in list order.
  std::vector<UntestedItem> Untested() const;
  // Counts the "yes" items and makes that the installers counter.
  std::int64_t RecountInstallers();
  // Clears items and counter.
  void Clear();
  // Sorts by name (column 0) or mark (column 1), byte by byte with letter case; equal
  // keys keep their order.
  void Sort(int column, bool descending);

  const std::vector<SearchItem>& Items() const { return items_; }
  std::int64_t installersFound = 0;

 private:
  std::vector<SearchItem> items_;
  std::unordered_set<std::string> paths_;
};

}  // namespace tavrix
