/*
 * Gives each lower-cased file extension an icon number in the order the extensions are first seen,
 * and can list them with their numbers. IndexFor looks the extension up in the map; when it is
 * new, it appends the extension to the ordered list and adds it to the map together, so a number
 * always equals the extension's position in that list.
 */
#include "contents/type_icon_index.h"

namespace tavrix {

namespace {

void AppendLower(std::string& out, std::string_view text) {
  for (char c : text) out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
}

std::string_view ExtensionOf(std::string_view name) {
  // Taking the last of '.', '\' or ':' stops at a path separator, so a dot in a folder name does
  // not count: "a.b\c" has no extension, while "c.TXT" gives ".TXT".
  const auto dot = name.find_last_of(".\\:");
  if (dot == std::string_view::npos || name[dot] != '.') return {};
  return name.substr(dot);
}

}  // namespace

std::string LowerExtension(std::string_view name) {
  std::string extension;
  AppendLower(extension, ExtensionOf(name));
  return extension;
}

void TypeIconIndex::Clear() {
  extensions_.clear();
  numbers_.clear();
}

int TypeIconIndex::IndexFor(std::string_view name) {
  // scratch_ is reused so that a look-up does not build a new string each time. A name without an
  // extension maps to the empty key, which also gets a number of its own.
  scratch_.clear();
  AppendLower(scratch_, ExtensionOf(name));
  auto found = numbers_.find(scratch_);
  if (found != numbers_.end()) return found->second;
  const int number = static_cast<int>(extensions_.size());
  extensions_.push_back(scratch_);
  numbers_.emplace(scratch_, number);
  return number;
}

std::vector<std::string> TypeIconIndex::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(extensions_.size());
  for (std::size_t i = 0; i < extensions_.size(); ++i) {
    lines.push_back(extensions_[i] + ":" + std::to_string(i));
  }
  return lines;
}

}  // namespace tavrix
