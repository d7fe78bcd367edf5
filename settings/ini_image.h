// An INI text held in memory: read with the settings file's rules, written back whole.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrix {

// One INI file's contents. Section and key names match without regard to letter case.
// Lines that are not values (comments, lines without '=') are kept in their section so a
// rewrite loses nothing a user typed by hand.
class IniImage {
 public:
  struct Line {
    std::string key;   // trimmed text before the first '='; empty for a raw line
    std::string value; // trimmed text after the first '=', or the whole raw line
    bool isValue = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  static IniImage Parse(std::string_view text);
  std::string Serialize() const;  // CR LF line ends, a blank line after each section

  // The value of the first line with this key; nothing when the section or key is absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Sets the value in place when the key exists; otherwise appends it to its section,
  // creating the section at the end when needed. A section, key or value holding CR, LF or
  // NUL would break the file's lines: it is refused (false) and nothing changes.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool HasSection(std::string_view section) const;
  void EraseSection(std::string_view section);

  // Every line of the section in file order: the text after the first '=', or the whole
  // line when it has none. Key names are not interpreted.
  std::vector<std::string> ListEntries(std::string_view section) const;
  // Replaces the section by the keys 0, 1, 2, ... holding the entries; an entry holding
  // CR, LF or NUL is left out.
  void WriteList(std::string_view section, const std::vector<std::string>& entries);

  const std::vector<Section>& Sections() const { return sections_; }
  // Raw lines before the first section; ignored on reading, kept on writing.
  const std::vector<std::string>& Preamble() const { return preamble_; }

 private:
  Section* Find(std::string_view section);
  const Section* Find(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  void RebuildIndex();

  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  // Lower-cased section name -> position in sections_, so that a file with many sections
  // is read and looked up in linear time.
  std::unordered_map<std::string, std::size_t> index_;
};

// True when the text can stand on one line of the file: no CR, LF or NUL.
bool FitsOnOneLine(std::string_view text);

}  // namespace tavrix
