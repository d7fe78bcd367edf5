// Data of the list's two selection menus: select by file type and select a folder.
#pragma once
#include "contents/fnv_hash.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

class TypeIconIndex;

struct TypeMenuItem {
  std::string caption;  // the extension with its dot, empty for files without one
  std::string name;     // "r_type_" + position
};

// One item per known extension, sorted without regard to letter case.
std::vector<TypeMenuItem> BuildTypeMenu(const TypeIconIndex& icons);

// A folder menu item. Items are kept flat, parents before their children, so that
// however deep an installer nests its folders nothing recurses.
struct FolderMenuItem {
  std::string caption;  // one folder component
  std::string name;     // "r_dir_<hash>_<hash>_b" or "..._p"
  int parent = -1;      // index of the submenu item holding this one; -1 for the menu itself
  bool submenu = false;  // opens a submenu; every other item selects its folder on click
};

struct FolderMenu {
  std::vector<FolderMenuItem> items;
  bool failed = false;  // building stopped on an error; items hold what was built
  bool stopped = false;  // building ended by a Stop; items hold what was built
};

// The folder an item selects, spelt by the captions from the top ("{app}\a\"),
// built on demand so that deep trees do not store a path per item.
std::string FolderMenuPath(const FolderMenu& menu, int index);

struct FolderMenuOptions {
  // Draws the prime for the second number of each item's name; by default a random
  // number below 9999999 from a generator seeded from the clock.
  std::function<std::uint32_t()> randomPrime;
  // Called once per distinct folder (lets window messages run).
  std::function<void()> perFolder;
  // Asked after each perFolder: true ends the building (the menu is then incomplete).
  std::function<bool()> stopRequested;
};

// Builds the menu from the folders of the list (any order, duplicates allowed): each
// folder becomes a path of items; an item with subfolders gets a submenu ("_b") and a
// sibling of the same caption ("_p") that selects the folder itself. Sorting dominates:
// the cost is n log n in the number of folders.
FolderMenu BuildFolderMenu(const std::vector<std::string_view>& folders, const FolderMenuOptions& options = {});

}  // namespace tavrix
