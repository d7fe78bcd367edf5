/*
 * Reads INI text into a preamble and ordered sections whose lines keep comments and raw text, and
 * writes it back with CR LF endings. Sections are reached through index_, which maps lower-cased
 * names to positions in sections_. FindOrAdd keeps the two in step, and EraseSection rebuilds the
 * map because erasing shifts positions. Keys are found by a linear scan that ignores letter case.
 */
#include "settings/ini_image.h"

#include "core/ascii_text.h"

namespace tavrix {

bool FitsOnOneLine(std::string_view text) {
  // The three-character view includes the NUL, where a plain literal would end.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

IniImage IniImage::Parse(std::string_view text) {
  IniImage image;
  Section* current = nullptr;
  std::size_t pos = 0;
  // With <= the text after the last line end is still read, even when it is empty. The breaks
  // below end the loop once the line reaching the end of the text is handled.
  while (pos <= text.size()) {
    // Lines end at CR LF, LF or a lone CR.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimControl(text.substr(pos, end - pos));
    pos = end + 1;
    // A CR followed by LF is taken as one line end.
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty()) {
      if (end >= text.size()) break;
      continue;
    }
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      std::string_view name = TrimControl(line.substr(1, line.size() - 2));
      // A section that appears twice is one section: its later lines join the first.
      current = &image.FindOrAdd(name);
    } else if (!current) {
      // Lines before any section stay raw, even when they hold '='.
      image.preamble_.emplace_back(line);
    } else if (line.front() != ';' && line.find('=') != std::string_view::npos) {
      std::size_t eq = line.find('=');
      current->lines.push_back(
          {std::string(TrimControl(line.substr(0, eq))), std::string(TrimControl(line.substr(eq + 1))), true});
    } else {
      current->lines.push_back({{}, std::string(line), false});
    }
    if (end >= text.size()) break;
  }
  return image;
}

std::string IniImage::Serialize() const {
  std::string out;
  for (const auto& raw : preamble_) out += raw + "\r\n";
  // Blank input lines are not kept, so blank lines in the output are only these separators.
  if (!preamble_.empty()) out += "\r\n";
  for (const auto& section : sections_) {
    out += "[" + section.name + "]\r\n";
    for (const auto& line : section.lines)
      out += line.isValue ? line.key + "=" + line.value + "\r\n" : line.value + "\r\n";
    out += "\r\n";
  }
  return out;
}

IniImage::Section* IniImage::Find(std::string_view section) {
  auto found = index_.find(AsciiLower(section));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

const IniImage::Section* IniImage::Find(std::string_view section) const {
  auto found = index_.find(AsciiLower(section));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

IniImage::Section& IniImage::FindOrAdd(std::string_view section) {
  // The new position is taken as sections_.size() before push_back. An existing name in any case
  // returns the section it already maps to.
  auto [slot, added] = index_.try_emplace(AsciiLower(section), sections_.size());
  if (added) sections_.push_back({std::string(section), {}});
  return sections_[slot->second];
}

void IniImage::RebuildIndex() {
  index_.clear();
  // try_emplace keeps the first of equal names, as Parse does.
  for (std::size_t i = 0; i < sections_.size(); ++i) index_.try_emplace(AsciiLower(sections_[i].name), i);
}

std::optional<std::string> IniImage::Value(std::string_view section, std::string_view key) const {
  if (const Section* s = Find(section))
    for (const auto& line : s->lines)
      if (line.isValue && EqualsNoCase(line.key, key)) return line.value;
  return std::nullopt;
}

bool IniImage::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  // The check comes before FindOrAdd, so a refused call creates no section.
  if (!FitsOnOneLine(section) || !FitsOnOneLine(key) || !FitsOnOneLine(value)) return false;
  Section* s = &FindOrAdd(section);
  for (auto& line : s->lines)
    if (line.isValue && EqualsNoCase(line.key, key)) {
      line.value = std::string(value);
      return true;
    }
  s->lines.push_back({std::string(key), std::string(value), true});
  return true;
}

bool IniImage::HasSection(std::string_view section) const { return Find(section) != nullptr; }

void IniImage::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return EqualsNoCase(s.name, section); });
  RebuildIndex();
}

std::vector<std::string> IniImage::ListEntries(std::string_view section) const {
  std::vector<std::string> entries;
  if (const Section* s = Find(section))
    for (const auto& line : s->lines)
      if (line.isValue || line.value.empty() || line.value.front() != ';') entries.push_back(line.value);
  return entries;
}

void IniImage::WriteList(std::string_view section, const std::vector<std::string>& entries) {
  Section* s = &FindOrAdd(section);
  s->lines.clear();
  for (const std::string& entry : entries)
    if (FitsOnOneLine(entry)) s->lines.push_back({std::to_string(s->lines.size()), entry, true});
}

}  // namespace tavrix
