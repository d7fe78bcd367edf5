#include "contents/selection_menus.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <random>
#include <unordered_map>

#include "contents/type_icon_index.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) {
    return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return fold(x) < fold(y); });
}

std::function<std::uint32_t()> ClockSeededPrimes() {
  auto generator = std::make_shared<std::mt19937>(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return [generator] { return std::uniform_int_distribution<std::uint32_t>(0, 9999998)(*generator); };
}

// Distinct folders, each ending with a backslash, without the top level, sorted
// without regard to case, and only those no other folder lies below.
std::vector<std::string> LeafFolders(const std::vector<std::string_view>& folders) {
  std::vector<std::string> distinct;
  distinct.reserve(folders.size());
  for (std::string_view folder : folders) {
    if (folder.empty() || folder == "\\") continue;
    std::string text(folder);
    if (text.back() != '\\') text.push_back('\\');
    distinct.push_back(std::move(text));
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::stable_sort(distinct.begin(), distinct.end(), LessIgnoringCase);

  // A folder with subfolders is followed in this order by one of them.
  std::vector<std::string> leaves;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    const bool hasSubfolder = i + 1 < distinct.size() && distinct[i + 1].size() > distinct[i].size() &&
                              distinct[i + 1].starts_with(distinct[i]);
    if (!hasSubfolder) leaves.push_back(std::move(distinct[i]));
  }
  return leaves;
}

// The first number of an item name hashes the rest of the path below the item. Real paths
// are far shorter than this; on a crafted path thousands of levels deep, hashing every rest
// in full would cost time quadratic in the depth, so only its first bytes are hashed.
constexpr std::size_t kHashedRestLimit = 1024;

class FolderMenuBuilder {
 public:
  FolderMenuBuilder(FolderMenu& menu, std::function<std::uint32_t()> randomPrime)
      : menu_(menu), randomPrime_(std::move(randomPrime)) {}

  void AddFolder(const std::string& folder) {
    int parent = -1;
    std::size_t start = 0;
    while (start < folder.size()) {
      const std::size_t end = folder.find('\\', start);
      const std::string_view component = std::string_view(folder).substr(start, end - start);
      const std::string_view rest = std::string_view(folder).substr(end + 1);
      parent = Child(parent, component, rest, !rest.empty());
      start = end + 1;
    }
  }

 private:
  // The item for component below parent: the existing one with that caption, else a new one.
  int Child(int parent, std::string_view component, std::string_view rest, bool moreFollow) {
    const std::string key = std::to_string(parent) + '\\' + AsciiLower(component);
    auto found = index_.find(key);
    if (found != index_.end()) {
      const int existing = found->second;
      if (moreFollow && !menu_.items[existing].submenu) MakeSubmenu(existing);
      return existing;
    }
    FolderMenuItem item;
    item.caption = std::string(component);
    item.name = "r_dir_" + std::to_string(Fnv1a32(rest.substr(0, kHashedRestLimit))) + "_" + std::to_string(Fnv1a32(component, randomPrime_())) + "_b";
    item.parent = parent;
    const int added = static_cast<int>(menu_.items.size());
    menu_.items.push_back(std::move(item));
    index_.emplace(key, added);
    if (moreFollow) MakeSubmenu(added);
    return added;
  }

  // The item opens a submenu; a sibling "_p" item takes over selecting its folder.
  void MakeSubmenu(int index) {
    FolderMenuItem select = menu_.items[index];
    menu_.items[index].submenu = true;
    select.name.back() = 'p';
    menu_.items.push_back(std::move(select));
  }

  FolderMenu& menu_;
  std::function<std::uint32_t()> randomPrime_;
  std::unordered_map<std::string, int> index_;  // "<parent>\<lower-case caption>" -> item
};

}  // namespace

std::vector<TypeMenuItem> BuildTypeMenu(const TypeIconIndex& icons) {
  std::vector<std::string> extensions = icons.Extensions();
  std::stable_sort(extensions.begin(), extensions.end(), LessIgnoringCase);
  std::vector<TypeMenuItem> items;
  items.reserve(extensions.size());
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    items.push_back({std::move(extensions[i]), "r_type_" + std::to_string(i)});
  }
  return items;
}

std::string FolderMenuPath(const FolderMenu& menu, int index) {
  // Captions from the item up to the menu, each followed by a backslash.
  std::vector<const std::string*> captions;
  for (int at = index; at >= 0 && at < static_cast<int>(menu.items.size()); at = menu.items[at].parent) {
    captions.push_back(&menu.items[at].caption);
    if (menu.items[at].parent >= at) break;  // parents always come first
  }
  std::string path;
  for (auto caption = captions.rbegin(); caption != captions.rend(); ++caption) path.append(**caption).push_back('\\');
  return path;
}

FolderMenu BuildFolderMenu(const std::vector<std::string_view>& folders, const FolderMenuOptions& options) {
  FolderMenu menu;
  try {
    FolderMenuBuilder builder(menu, options.randomPrime ? options.randomPrime : ClockSeededPrimes());
    for (const std::string& folder : LeafFolders(folders)) {
      if (options.perFolder) options.perFolder();
      if (options.stopRequested && options.stopRequested()) {
        menu.stopped = true;
        break;
      }
      builder.AddFolder(folder);
    }
  } catch (const std::exception&) {
    menu.failed = true;
  }
  return menu;
}

}  // namespace tavrix
