/*
 * Keeps the File menu's recent paths as name/path items, newest first unless added at the end,
 * capped at kMaxPaths. Add, Remove, ClearNonExistent and ClearAll change the items, and each of
 * them leaves housekeeping_ set only while a path is listed. Add matches paths ignoring letter
 * case and ampersands, while Remove matches the exact path. Each item's name is the path's hash
 * plus a random number.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <random>

#include "contents/fnv_hash.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

// Ampersands are removed before comparing, so "A&B.exe" and "ab.exe" count as the same path.
std::string WithoutAmpersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

}  // namespace

bool RecentFiles::Contains(const std::string& path) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& item) { return EqualsNoCase(WithoutAmpersands(item.path), WithoutAmpersands(path)); });
}

std::string RecentFiles::NewItemName(const std::string& path) const {
  std::uint32_t random = 0;
  if (random_) {
    // An injected source is reduced modulo 9999, so both branches give 0 to 9998.
    random = random_() % 9999;
  } else {
    static std::mt19937 engine{std::random_device{}()};
    random = std::uniform_int_distribution<std::uint32_t>(0, 9998)(engine);
  }
  // The sum is taken in 64 bits so it cannot wrap: a hash of 4294967290 plus 10 gives 4294967300.
  return "r_name_" + std::to_string(static_cast<std::uint64_t>(Fnv1a32(path)) + random);
}

void RecentFiles::Add(const std::string& path, bool atEnd) {
  if (path.empty() || Contains(path)) return;
  // A full list of nine is cut to eight, dropping every item from index 8 onward, so after the
  // insert the list still holds nine.
  if (items_.size() >= kMaxPaths) items_.erase(items_.begin() + (kMaxPaths - 1), items_.end());
  Item item{NewItemName(path), path};
  if (atEnd) {
    items_.push_back(std::move(item));
  } else {
    items_.insert(items_.begin(), std::move(item));
  }
}

void RecentFiles::AddHousekeeping() {
  // This only ever sets the flag; clearing it is up to the callers.
  if (!items_.empty() && !housekeeping_) housekeeping_ = true;
}

void RecentFiles::ClearNonExistent(const std::function<bool(const std::string&)>& fileExists) {
  std::vector<Item> kept;
  for (auto& item : items_) {
    if (fileExists(item.path)) kept.push_back(std::move(item));
  }
  items_ = std::move(kept);
  // The flag is reset first so that AddHousekeeping sets it again only if some path survived.
  housekeeping_ = false;
  AddHousekeeping();
}

void RecentFiles::ClearAll() {
  items_.clear();
  housekeeping_ = false;
}

void RecentFiles::Remove(const std::string& path) {
  // The exact path is matched here, with letter case and ampersands kept, unlike the match in Add.
  items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Item& item) { return item.path == path; }),
               items_.end());
  if (items_.empty()) housekeeping_ = false;
}

std::vector<std::string> RecentFiles::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(items_.size());
  for (const auto& item : items_) paths.push_back(item.path);
  return paths;
}

}  // namespace tavrix
