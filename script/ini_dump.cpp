#include "script/ini_dump.h"

#include <unordered_map>

#include "core/ascii_text.h"
#include "platform/folders.h"
#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/script_sections.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

constexpr char kSeparatorChars[] = {platform::kSeparator, '\0'};
constexpr std::string_view kSeparatorText = kSeparatorChars;
constexpr std::size_t kShortSection = 16;

// The dump store: sections named by the entry's INI section and its file, keys in order
// of first appearance, a later value of a key replacing the earlier one. Section, file and
// key compare without letter case, as INI names do. Files, their sections and the keys are
// indexed by their lower-cased names, so a store of a hundred thousand entries fills and
// reads in one pass.
class DumpStore {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    // Lower-cased key -> entry, once the section has more keys than a search in order
    // would pass quickly; most sections have one or two.
    std::unordered_map<std::string, std::size_t> keys;

    std::pair<std::string, std::string>* FindKey(const std::string& key) {
      if (keys.empty()) {
        for (auto& entry : entries)
          if (EqualsNoCase(entry.first, key)) return &entry;
        return nullptr;
      }
      auto found = keys.find(AsciiLower(key));
      return found == keys.end() ? nullptr : &entries[found->second];
    }
    void AddKey(const std::string& key, const std::string& value) {
      entries.emplace_back(key, value);
      if (!keys.empty()) {
        keys.emplace(AsciiLower(key), entries.size() - 1);
      } else if (entries.size() > kShortSection) {
        for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace(AsciiLower(entries[i].first), i);
      }
    }
  };
  struct File {
    std::string name;  // as first written
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> index;  // lower-cased section -> section
  };

  // Adds the file in order of first appearance, once; its place in that order.
  std::size_t AddFile(const std::string& file) {
    auto [slot, added] = files_.try_emplace(AsciiLower(file), order_.size());
    if (added) order_.push_back(File{file, {}, {}});
    return slot->second;
  }

  void Write(const std::string& section, const std::string& file, const std::string& key, const std::string& value) {
    Section& target = Find(section, file);
    if (auto* entry = target.FindKey(key)) entry->second = value;
    else target.AddKey(key, value);
  }

  const std::vector<File>& Files() const { return order_; }

 private:
  Section& Find(const std::string& name, const std::string& file) {
    File& owner = order_[AddFile(file)];
    auto [slot, added] = owner.index.try_emplace(AsciiLower(name), owner.sections.size());
    if (added) owner.sections.push_back(Section{name, {}, {}});
    return owner.sections[slot->second];
  }

  std::vector<File> order_;
  std::unordered_map<std::string, std::size_t> files_;  // lower-cased file -> order_
};

class IniDumper {
 public:
  explicit IniDumper(const DumpInputs& inputs) : inputs_(inputs) {}

  void Entry(const std::string& rawLine) {
    const std::string line = DecodeBraceEscapes(rawLine);
    const std::string file = FileName(ParamValue(line, "Filename:"));
    store_.AddFile(file);

    const std::string lower = AsciiLower(line);
    const std::string section = Expanded(ParamValue(line, "Section:"));
    std::string key = Expanded(ParamValue(line, lower.find("entry:") != std::string::npos ? "Entry:" : "Key:"));
    std::string value = Expanded(ParamValue(line, lower.find("value:") != std::string::npos ? "Value:" : "String:"));
    key = ResolveCustomMessage(key, section, file);
    value = ResolveCustomMessage(value, section, file);
    key = RelocateConstantFolders(key, inputs_, kSeparatorText);
    value = RelocateConstantFolders(value, inputs_, kSeparatorText);
    if (!section.empty() && !key.empty()) store_.Write(section, file, key, value);
  }

  IniDump Finish() const {
    IniDump dump;
    for (const auto& file : store_.Files()) {
      dump.viewerLines.push_back(std::string(79, '-'));
      dump.viewerLines.push_back(";File:" + file.name);
      dump.viewerLines.push_back(" ");
      DumpedIniFile output{file.name, {}};
      for (const auto& section : file.sections) AppendSection(section, output.lines);
      dump.viewerLines.insert(dump.viewerLines.end(), output.lines.begin(), output.lines.end());
      if (!output.lines.empty()) dump.files.push_back(std::move(output));
    }
    return dump;
  }

 private:
  std::string Expanded(std::string text) const {
    if (ContainsNoCase(text, "{reg:")) text = ExpandRegConstant(text, inputs_.constants);
    return ReplaceAll(text, "{{", "{");
  }

  // The file name: constants resolved where possible, the rest made harmless, invalid
  // characters stripped from the name part. No name means win.ini.
  std::string FileName(const std::string& raw) const {
    std::string file = Expanded(raw);
    if (ContainsNoCase(file, "{cm:")) {
      const TCMRec cm = ParseCMConstant(file);
      std::string message = LookupCustomMessage(inputs_.constants, cm.name);
      bool found = !message.empty();
      for (const auto& language : LanguageItems(inputs_.constants.languageNames)) {
        if (found) break;
        const std::string key = language + "." + cm.name;
        if (CustomMessageExists(inputs_.constants, key)) {
          message = ReadCustomMessage(inputs_.constants, key);
          found = true;
        }
      }
      if (found) file = ReplaceAllNoCase(file, cm.whole, message + cm.args);
    }
    if (inputs_.windows) file = WithWindowsFolders(file, *inputs_.windows);
    file = ReplaceAllNoCase(file, "{code:", "{code_");
    file = ReplaceAllNoCase(file, "{cm:", "{cm_");
    file = ReplaceAllNoCase(file, "{reg:", "{reg_");
    const std::size_t slash = file.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    file = file.substr(0, nameStart) + StripInvalidFileNameChars(std::string_view(file).substr(nameStart));
    return file.empty() ? "win.ini" : file;
  }

  // A message found replaces the constant; otherwise each language's message is kept as
  // a comment-like entry of the section and the constant stays.
  std::string ResolveCustomMessage(const std::string& text, const std::string& section, const std::string& file) {
    if (!ContainsNoCase(text, "{cm:")) return text;
    const TCMRec cm = ParseCMConstant(text);
    const std::string message = LookupCustomMessage(inputs_.constants, cm.name);
    if (!message.empty()) return ReplaceAllNoCase(text, cm.whole, message + cm.args);
    for (const auto& language : LanguageItems(inputs_.constants.languageNames)) {
      const std::string key = language + "." + cm.name;
      if (CustomMessageExists(inputs_.constants, key))
        store_.Write(section, file, ";" + language + "-" + cm.whole, ReadCustomMessage(inputs_.constants, key) + cm.args);
    }
    return text;
  }

  void AppendSection(const DumpStore::Section& section, std::vector<std::string>& out) const {
    std::string header = "[" + section.name + "]";
    if (ContainsNoCase(header, "{cm:")) {
      const TCMRec cm = ParseCMConstant(header);
      const std::string message = LookupCustomMessage(inputs_.constants, cm.name);
      if (!message.empty()) {
        header = ReplaceAllNoCase(header, cm.whole, message + cm.args);
      } else {
        for (const auto& language : LanguageItems(inputs_.constants.languageNames)) {
          const std::string key = language + "." + cm.name;
          if (CustomMessageExists(inputs_.constants, key))
            out.push_back(";" + language + "-" + cm.whole + "=" + ReadCustomMessage(inputs_.constants, key) + cm.args);
        }
      }
    }
    out.push_back(header);
    for (const auto& [key, value] : section.entries) out.push_back(key + "=" + value);
    out.emplace_back();
  }

  const DumpInputs& inputs_;
  DumpStore store_;
};

}  // namespace

IniDump BuildIniDump(const ScriptLines& lines, const DumpInputs& inputs) {
  IniDumper dumper(inputs);
  SectionEntries(lines, "[ini]", "Section:", Occurrence::First, [&dumper](std::size_t, const std::string& line) {
    dumper.Entry(line);
    return true;
  });
  return dumper.Finish();
}

std::string IniViewText(const ScriptLines& lines, const DumpInputs& inputs) {
  const IniDump dump = BuildIniDump(lines, inputs);
  return dump.viewerLines.size() > 2 ? JoinLines(dump.viewerLines) : std::string();
}

}  // namespace tavrix
