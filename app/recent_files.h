// The recent-files list of the File menu: up to nine installer paths, newest first,
// followed by three housekeeping items while any path is listed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

class RecentFiles {
 public:
  struct Item {
    std::string name;  // "r_name_" + number, the menu item's object name
    std::string path;
  };
  static constexpr std::size_t kMaxPaths = 9;
  static constexpr std::size_t kHousekeepingItems = 3;  // "-", "Clear non-existent", "Clear all"

  // Adds a path unless it is already listed (letter case aside); the list keeps its
  // order then. A full list drops its oldest path. atEnd is for loading saved lists.
  void Add(const std::string& path, bool atEnd);
  // Appends the housekeeping items when paths are listed and they are not there yet.
  void AddHousekeeping();
  void ClearNonExistent(const std::function<bool(const std::string&)>& fileExists);
  void ClearAll();
  // Removes one path; when only the housekeeping items would remain, empties the list.
  void Remove(const std::string& path);

  const std::vector<Item>& Items() const { return items_; }
  bool HasHousekeeping() const { return housekeeping_; }  // the submenu's tag
  std::size_t MenuItemCount() const { return items_.size() + (housekeeping_ ? kHousekeepingItems : 0); }
  std::vector<std::string> Paths() const;

  // Seeds the random part of item names, so tests get stable names.
  void SetRandomSource(std::function<std::uint32_t()> random) { random_ = std::move(random); }

 private:
  bool Contains(const std::string& path) const;
  std::string NewItemName(const std::string& path) const;

  std::vector<Item> items_;
  bool housekeeping_ = false;
  std::function<std::uint32_t()> random_;
};

}  // namespace tavrix
