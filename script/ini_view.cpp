/*
 * Reads lines into sections of ordered entries and answers lookups by section and key, ignoring
 * ASCII letter case. Load trims each line, skips blanks and ";" comments, gives each lower-cased
 * header name one Section slot, and appends entries to the current one. Afterwards IndexKeys
 * hashes the keys of sections longer than kShortSection. Find uses that hash when it exists and a
 * case-insensitive scan otherwise; both give a key's first entry. SectionValuesOf applies the same
 * line rules in one pass for a single section.
 */
#include "script/ini_view.h"

#include "core/ascii_text.h"

namespace tavrix {

namespace {

// Up to this many keys a section is searched in order; a longer one through its index.
constexpr std::size_t kShortSection = 16;

}  // namespace

void IniView::Load(const std::vector<std::string>& lines) {
  Clear();
  Section* current = nullptr;
  for (const auto& raw : lines) {
    std::string_view line = TrimControl(raw);
    if (line.empty() || line.front() == ';') continue;
    // "[]" opens a section with an empty name, while a lone "[" is read as an entry.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string name(TrimControl(line.substr(1, line.size() - 2)));
      // A repeated header continues the section it names, so the first key still wins.
      auto [slot, added] = index_.try_emplace(AsciiLower(name), sections_.size());
      if (added) sections_.push_back(Section{std::move(name), {}, {}});
      // The pointer is taken again after each header because push_back may move the sections.
      current = &sections_[slot->second];
      continue;
    }
    if (!current) continue;  // text before the first header belongs to no section
    Entry entry;
    auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      // A line without "=" keeps its whole trimmed text as the key; Find then gives an empty but
      // present value.
      entry.key = std::string(line);
    } else {
      entry.key = std::string(TrimControl(line.substr(0, eq)));
      // The line is split at the first "=": " Key = a=b " gives the key "Key" and the value "a=b".
      entry.value = std::string(TrimControl(line.substr(eq + 1)));
      entry.hasValue = true;
    }
    current->entries.push_back(std::move(entry));
  }
  // Indexes are built only after all lines are read, since a repeated header can still add entries
  // to an earlier section.
  for (Section& section : sections_) IndexKeys(section);
}

void IniView::IndexKeys(Section& section) {
  if (section.entries.size() <= kShortSection) return;
  section.keys.reserve(section.entries.size());
  // try_emplace keeps the first position of a duplicate key, matching the scan's first hit.
  for (std::size_t i = 0; i < section.entries.size(); ++i) section.keys.try_emplace(AsciiLower(section.entries[i].key), i);
}

const IniView::Section* IniView::FindSection(std::string_view name) const {
  auto found = index_.find(AsciiLower(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string> IniView::Find(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return std::nullopt;
  if (!found->keys.empty()) {
    auto entry = found->keys.find(AsciiLower(key));
    if (entry == found->keys.end()) return std::nullopt;
    return found->entries[entry->second].value;
  }
  for (const auto& entry : found->entries)
    if (EqualsNoCase(entry.key, key)) return entry.value;
  return std::nullopt;
}

std::vector<std::string> IniView::SectionValues(std::string_view section) const {
  std::vector<std::string> values;
  if (const Section* found = FindSection(section)) {
    for (const auto& entry : found->entries)
      values.push_back(entry.hasValue ? entry.key + "=" + entry.value : entry.key);
  }
  return values;
}

std::vector<std::string> SectionValuesOf(const std::vector<std::string>& lines, std::string_view section) {
  std::vector<std::string> values;
  bool inside = false;
  for (const auto& raw : lines) {
    std::string_view line = TrimControl(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // A repeated header reopens the section, so the entries under every matching header come
      // back in file order, as Load merges them.
      inside = EqualsNoCase(TrimControl(line.substr(1, line.size() - 2)), section);
      continue;
    }
    if (!inside) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      values.emplace_back(line);
    } else {
      std::string value(TrimControl(line.substr(0, eq)));
      value += '=';
      value += TrimControl(line.substr(eq + 1));
      values.push_back(std::move(value));
    }
  }
  return values;
}

}  // namespace tavrix
