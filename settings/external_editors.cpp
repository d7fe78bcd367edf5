/*
 * Maps editor numbers 1 to 4 to fields of ExtEditorSettings and to keys in the ExtEditors section.
 * Editor 1 is the script editor; editors 2 to 4 use editor - 1 as key suffix and editor - 2 as
 * array index. Names equal to the placeholder are stored as the placeholder and shown in the
 * language's text, so the stored name does not depend on the interface language. Saving and
 * removing change the record in memory first, then rewrite the settings file through
 * SettingsFile::Update.
 */
#include "settings/external_editors.h"

#include <array>
#include <sstream>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

constexpr std::string_view kSection = "ExtEditors";

struct EditorKeys {
  std::string name, path, commandTemplate;
};

// Example: editor 3 gives FileEditorName2, FileEditorPath2 and FileEditorCmd2.
EditorKeys KeysOf(int editor) {
  if (editor == 1) return {"ScriptEditorName", "ScriptEditorPath", "ScriptEditorCmd"};
  const std::string n = std::to_string(editor - 1);
  return {"FileEditorName" + n, "FileEditorPath" + n, "FileEditorCmd" + n};
}

// Numbers outside 1 to 4 leave the settings unchanged.
void SetEditor(ExtEditorSettings& editors, int editor, const EditorRecord& record) {
  if (editor == 1) {
    editors.ScriptEditorName = record.name;
    editors.ScriptEditorPath = record.path;
    editors.ScriptEditorCmd = record.commandTemplate;
  } else if (editor >= 2 && editor <= 4) {
    editors.FileEditorName[editor - 2] = record.name;
    editors.FileEditorPath[editor - 2] = record.path;
    editors.FileEditorCmd[editor - 2] = record.commandTemplate;
  }
}

// The image without the given keys of the editors' section (the image has no way to
// drop a key, so its text is filtered and read again).
IniImage WithoutKeys(const IniImage& image, const EditorKeys& keys) {
  // Works on the serialized text. Section headers switch inSection on and off, so every part of a
  // section named twice is filtered.
  std::istringstream lines(image.Serialize());
  std::string line, kept;
  bool inSection = false;
  while (std::getline(lines, line)) {
    const std::string trimmed(TrimControl(line));
    if (!trimmed.empty() && trimmed.front() == '[') {
      inSection = EqualsNoCase(trimmed, "[" + std::string(kSection) + "]");
    } else if (inSection) {
      // A line without '=' yields its whole text as key, hence the separate '=' test below, which
      // keeps such lines.
      const std::string key(TrimBlanks(trimmed.substr(0, trimmed.find('='))));
      if (trimmed.find('=') != std::string::npos &&
          (EqualsNoCase(key, keys.name) || EqualsNoCase(key, keys.path) || EqualsNoCase(key, keys.commandTemplate)))
        continue;
    }
    // The untrimmed line goes back as read. A CR left by getline stays on it, so the CR LF endings
    // survive.
    kept += line + "\n";
  }
  return IniImage::Parse(kept);
}

}  // namespace

std::string EditorPlaceholder(int editor) {
  // Example: editor 1 gives "external" and editor 3 gives "external 2".
  return editor == 1 ? "external" : "external " + std::to_string(editor - 1);
}

EditorRecord GetEditor(const ExtEditorSettings& editors, int editor) {
  if (editor == 1) return {editors.ScriptEditorName, editors.ScriptEditorPath, editors.ScriptEditorCmd};
  // Any other number gives an empty record.
  if (editor < 2 || editor > 4) return {};
  return {editors.FileEditorName[editor - 2], editors.FileEditorPath[editor - 2], editors.FileEditorCmd[editor - 2]};
}

std::string EditorShownName(int editor, const std::string& name, const LanguageTexts& texts) {
  // An empty name, or one matching the placeholder in any case, is shown as MainMmB4. Example:
  // editor 4 named "EXTERNAL 3" shows the MainMmB4 text followed by " 3".
  if (!name.empty() && !EqualsNoCase(name, EditorPlaceholder(editor))) return name;
  const std::string shown = texts.Get("MainMmB4");
  return editor == 1 ? shown : shown + " " + std::to_string(editor - 1);
}

std::string EditorMenuCaption(int editor, const ExtEditorSettings& editors, const LanguageTexts& texts) {
  const std::string shown = EditorShownName(editor, GetEditor(editors, editor).name, texts);
  return FillPattern(texts.Get(editor == 1 ? "MainMmB2" : "MainPm9"), {shown});
}

std::string EditorDialogCaption(int editor, const LanguageTexts& texts) {
  if (editor == 1) return texts.Get("ExtEditorsFrm1");
  return FillPattern(texts.Get("ExtEditorsFrm2"), {std::to_string(editor - 1)});
}

bool SaveEditor(const SettingsFile& file, ExtEditorSettings& editors, int editor, EditorRecord record,
                const LanguageTexts& texts) {
  // The shown default name in the current language is also turned back into the placeholder, so a
  // later language switch still shows the right default.
  if (EqualsNoCase(record.name, EditorPlaceholder(editor)) ||
      EqualsNoCase(record.name, EditorShownName(editor, "", texts)))
    record.name = EditorPlaceholder(editor);
  SetEditor(editors, editor, record);
  const EditorKeys keys = KeysOf(editor);
  bool written = true;
  // The && chain stops at the first refused value, so a refused name leaves the path and template
  // keys unwritten. True needs both the file write and all three values.
  const bool stored = file.Update([&](IniImage& image) {
    written = image.SetValue(kSection, keys.name, record.name) && image.SetValue(kSection, keys.path, record.path) &&
              image.SetValue(kSection, keys.commandTemplate, record.commandTemplate);
  });
  return stored && written;
}

bool RemoveEditor(const SettingsFile& file, ExtEditorSettings& editors, int editor) {
  SetEditor(editors, editor, {EditorPlaceholder(editor), "", ""});
  const EditorKeys keys = KeysOf(editor);
  // The filtered image replaces the old one whole. The record in memory was reset above whatever
  // the write returns.
  return file.Update([&](IniImage& image) { image = WithoutKeys(image, keys); });
}

std::string EditorLastFolderKey(int editor) {
  return editor == 1 ? "ScriptEditorLastDir" : "FileEditorLastDir" + std::to_string(editor - 1);
}

std::string NameAfterBrowse(int editor, const std::string& currentName, const std::string& programPath,
                            const LanguageTexts& texts) {
  // The same default test SaveEditor uses, plus an empty name.
  const bool isDefault = currentName.empty() || EqualsNoCase(currentName, EditorPlaceholder(editor)) ||
                         EqualsNoCase(currentName, EditorShownName(editor, "", texts));
  const std::size_t slash = programPath.find_last_of('/');
  if (!isDefault || slash == std::string::npos) return currentName;
  const std::string folder = programPath.substr(0, slash);
  const std::size_t parent = folder.find_last_of('/');
  // Example: "/opt/ed/bin/ed" gives folder "/opt/ed/bin" and name "bin". A program directly in "/"
  // gives an empty folder name, so the current name stays.
  const std::string name = parent == std::string::npos ? folder : folder.substr(parent + 1);
  return name.empty() ? currentName : name;
}

std::optional<int> PreviousEditor(int editor) {
  return editor >= 2 ? std::optional<int>(editor - 1) : std::nullopt;
}

std::optional<int> NextEditor(int editor, int limit) {
  // Examples: editor 2 with limit 2 gives 3; editor 3 with limit 2 gives nothing, since 2 < 2
  // fails; editor 4 never has a next.
  return editor <= 4 && editor - 1 < limit && editor + 1 <= 4 ? std::optional<int>(editor + 1) : std::nullopt;
}

}  // namespace tavrix
