#include "script/registry_export.h"

#include "core/ascii_text.h"
#include "platform/contained_write.h"
#include "platform/folders.h"
#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/registry_values.h"
#include "script/script_sections.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

// A relocated folder joins the dump folder with the host separator; in a .reg string a
// backslash is written doubled.
constexpr std::string_view kRelocationSeparator = platform::kSeparator == '/' ? "/" : "\\\\";

// HKA (HKA32, HKA64) is HKLM when the installer runs in administrative mode and HKCU
// otherwise. PrivilegesRequired picks the mode (admin when the script names none); an
// installer that lets the user choose (PrivilegesRequiredOverridesAllowed) still offers
// that one first. "lowest" and "none" ask for no elevation, so they run as the user.
std::string AutoRoot(const ScriptLines& lines) {
  const std::string privileges = AsciiLower(TrimBlanks(ReadSetupValue(lines, "PrivilegesRequired")));
  return privileges == "lowest" || privileges == "none" ? "HKCU" : "HKLM";
}

class RegistryWriter {
 public:
  RegistryWriter(const DumpInputs& inputs, std::string autoRoot) : inputs_(inputs), autoRoot_(std::move(autoRoot)) {}

  void Entry(const std::string& rawLine) {
    const std::string line = DecodeBraceEscapes(rawLine);
    const std::string rootText = ParamValue(line, "Root:");
    const std::string root = RegistryRootName(IsAutoRoot(rootText) ? autoRoot_ : rootText);
    std::string subkey = NormalizeSubkey(ParamValue(line, "Subkey:"));
    const std::string key = root + subkey;
    if (key != previousKey_) {
      out_.emplace_back();
      subkey = Resolved(subkey);
      out_.push_back("[" + root + subkey + "]");
    }
    previousKey_ = key;

    const std::string type = ParamValue(line, "ValueType:");
    std::string name = Resolved(ParamValue(line, "ValueName:"));
    std::string data = ParamValue(line, "ValueData:");
    if (AsciiLower(type) == "multisz") data = MultiStringBreaks(data);
    data = Resolved(data);
    data = RelocateConstantFolders(data, inputs_, kRelocationSeparator);
    name = RelocateConstantFolders(name, inputs_, kRelocationSeparator);
    if ((name.empty() && data.empty()) || AsciiLower(type) == "none") return;
    for (auto& value : RegValueLines(EscapeRegText(name), type, data)) out_.push_back(std::move(value));
  }

  std::vector<std::string> Take() { return std::move(out_); }

 private:
  // {reg:}, doubled braces and {cm:} in a subkey, value name or value data.
  std::string Resolved(std::string text) {
    if (ContainsNoCase(text, "{reg:")) text = ExpandRegConstant(text, inputs_.constants);
    text = ReplaceAll(text, "{{", "{");
    if (ContainsNoCase(text, "{cm:")) text = ResolveCustomMessage(text);
    return text;
  }

  // A message found replaces the constant; otherwise each language's message is noted in
  // a comment line and the constant stays.
  std::string ResolveCustomMessage(const std::string& text) {
    const TCMRec cm = ParseCMConstant(text);
    const std::string message = LookupCustomMessage(inputs_.constants, cm.name);
    if (!message.empty()) return ReplaceAllNoCase(text, cm.whole, message + cm.args);
    for (const auto& language : LanguageItems(inputs_.constants.languageNames)) {
      const std::string key = language + "." + cm.name;
      if (CustomMessageExists(inputs_.constants, key))
        out_.push_back(";" + language + "-" + cm.whole + "=" + ReadCustomMessage(inputs_.constants, key) + cm.args);
    }
    return text;
  }

  const DumpInputs& inputs_;
  const std::string autoRoot_;
  std::vector<std::string> out_{"Windows Registry Editor Version 5.00", ""};
  std::string previousKey_;
};

}  // namespace

std::vector<std::string> RegistryExportLines(const ScriptLines& lines, const DumpInputs& inputs) {
  if (!FindSection(lines, "[registry]")) return {};
  RegistryWriter writer(inputs, AutoRoot(lines));
  SectionEntries(lines, "[registry]", "Root:", Occurrence::First, [&writer](std::size_t, const std::string& line) {
    writer.Entry(line);
    return true;
  });
  return writer.Take();
}

std::string RegistryFileText(const std::vector<std::string>& exportLines) {
  std::string text;
  for (const auto& line : exportLines) {
    // Script lines hold no line ends, but a registry value read for {reg:} might: a line
    // end inside a value must never start a line of its own in the file.
    for (char c : line) text += (c == '\r' || c == '\n') ? ' ' : c;
    text += "\r\n";
  }
  return text;
}

std::string RegistryViewText(const ScriptLines& lines, const DumpInputs& inputs) {
  const auto exported = RegistryExportLines(lines, inputs);
  return exported.size() > 2 ? RegistryFileText(exported) : std::string();
}

RegistryDumpResult ExportRegistry(const ScriptLines& lines, const DumpInputs& inputs) {
  const auto exported = RegistryExportLines(lines, inputs);
  if (exported.size() <= 2) return {};
  const auto result = platform::WriteFileBelow(inputs.folder, {kRegistryDumpName}, RegistryFileText(exported));
  switch (result.outcome) {
    case platform::ContainedWrite::Written: return {true, {}};
    case platform::ContainedWrite::LinkRefused: return {false, "refused to write through a link: " + result.detail};
    default: return {false, result.detail};
  }
}

}  // namespace tavrix
