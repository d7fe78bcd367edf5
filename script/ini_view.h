// An INI reading of text lines by the script's rules: trimmed lines, ";" comments,
// [section] headers, key=value entries, names without letter case, first key wins.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrix {

class IniView {
 public:
  IniView() = default;
  explicit IniView(const std::vector<std::string>& lines) { Load(lines); }

  void Load(const std::vector<std::string>& lines);
  void Clear() {
    sections_.clear();
    index_.clear();
  }
  bool Empty() const { return sections_.empty(); }

  // The value of the first entry of key in section; nothing when absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string Read(std::string_view section, std::string_view key) const {
    return Find(section, key).value_or(std::string());
  }
  bool Exists(std::string_view section, std::string_view key) const {
    return Find(section, key).has_value();
  }
  // Every entry of the section as "key=value" (or "key" for a line without "="), in order.
  std::vector<std::string> SectionValues(std::string_view section) const;

 private:
  struct Entry {
    std::string key, value;
    bool hasValue = false;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    // Lower-cased key -> its first entry; built for long sections only (a short one is
    // searched faster than hashed).
    std::unordered_map<std::string, std::size_t> keys;
  };
  static void IndexKeys(Section& section);
  const Section* FindSection(std::string_view name) const;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;  // lower-cased name -> section
};

// The entries of one section, as IniView(lines).SectionValues(section) gives them, without
// building a view of every section: a script's [Files] may hold a hundred thousand lines.
std::vector<std::string> SectionValuesOf(const std::vector<std::string>& lines, std::string_view section);

}  // namespace tavrix
