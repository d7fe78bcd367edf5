/*
 * Derives the main window's caption and the Extract dialog's folder-name suggestions from the
 * script's [Setup] values. Both paths parse only the [Setup] section through SetupView, then pass
 * each value through constant expansion. TitleValue takes one language's {cm:} message for the
 * title, while AddSetupValue adds every language's expansion as a suggestion.
 * AddFolderNameSuggestion keeps the list cleaned, free of exact duplicates and ordered by
 * NameOrderLess, so suggestions may arrive in any order.
 */
#include "script/setup_values.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/script_sections.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

std::string TitleValue(std::string value, const ConstantContext& context) {
  // The code: test comes before the empty test, so a value naming a code: constant anywhere gives
  // an empty title part, just like a missing value.
  if (ContainsNoCase(value, "code:")) return {};
  if (value.empty()) return value;
  if (ContainsNoCase(value, "{cm:")) return ExpandCMFirstFound(value, context);
  if (ContainsNoCase(value, "{reg:")) return ExpandRegConstant(value, context);
  return value;
}

// The tests are tried in order and the first match decides. Only when none matches is the result
// name, a blank and version.
std::string CombineNames(const std::string& name, const std::string& version) {
  if (Occurs(name, version)) return version;
  if (LastWordContained(name, version)) return name;
  if (Occurs(version, name)) return name;
  if (LastWordContained(version, name)) return version;
  return name + " " + version;
}

// Orders by lowercase ASCII text, using exact bytes only to break ties between names equal but for
// case. For example "app", "Beta" and "beta" sort in that order. This gives upper_bound the strict
// weak order it needs.
bool NameOrderLess(const std::string& a, const std::string& b) {
  const std::string la = AsciiLower(a), lb = AsciiLower(b);
  return la != lb ? la < lb : a < b;
}

// Adds the suggestions of one [Setup] value; last applies LastPathComponent.
void AddSetupValue(std::vector<std::string>& list, const std::string& value, bool last,
                   const ConstantContext& context) {
  if (value.empty() || ContainsNoCase(value, "code:")) return;
  // For {cm:} values the last path component is taken before expansion, while for {reg:} values it
  // is taken after.
  auto shape = [last](const std::string& text) { return last ? LastPathComponent(text) : text; };
  if (ContainsNoCase(value, "{cm:")) {
    ExpandCMAllLanguages(shape(value), context,
                         [&list](const std::string& text) { AddFolderNameSuggestion(list, text); });
  } else if (ContainsNoCase(value, "{reg:")) {
    AddFolderNameSuggestion(list, shape(ExpandRegConstant(value, context)));
  } else if (!ContainsNoCase(value, "reg:")) {
    AddFolderNameSuggestion(list, shape(value));
  }
}

// The [Setup] section alone, by the INI rules: a script's [Files] may be huge.
IniView SetupView(const ScriptLines& lines) {
  std::vector<std::string> setup = SectionValuesOf(lines, "Setup");
  // The header is put back in front of the section's lines so that IniView files them under Setup.
  setup.insert(setup.begin(), "[Setup]");
  return IniView(setup);
}

}  // namespace

std::string ApplicationText(const ScriptLines& lines, const ConstantContext& context) {
  const IniView view = SetupView(lines);
  const std::string name = TitleValue(view.Read("Setup", "AppName"), context);
  // Exists, not a non-empty read, picks AppVerName, so an AppVerName given blank still hides
  // AppVersion.
  const std::string version = TitleValue(
      view.Exists("Setup", "AppVerName") ? view.Read("Setup", "AppVerName") : view.Read("Setup", "AppVersion"),
      context);
  if (name.empty() && version.empty()) return {};
  // For example, name "Foo" and version "2.0" can give " - [Foo 2.0]".
  return " - [" + std::string(TrimControl(CombineNames(name, version))) + "]";
}

std::string WindowTitle(int mode, const std::string& loadedInstaller, const ScriptLines& lines,
                        const ConstantContext& context) {
  const std::string base = kProgramTitle;
  // A mode outside 0 to 3 reaches the default case and gives the bare program title.
  switch (static_cast<TitleMode>(mode)) {
    case TitleMode::InstallerPath: return base + " - " + loadedInstaller;
    case TitleMode::ApplicationName: return base + ApplicationText(lines, context);
    case TitleMode::PathAndApplication: return base + " - " + loadedInstaller + ApplicationText(lines, context);
    default: return base;
  }
}

void AddFolderNameSuggestion(std::vector<std::string>& suggestions, std::string_view text) {
  const std::string clean = StripInvalidFileNameChars(text);
  // ".", ".." and other names of dots only would not name a folder inside the destination.
  if (clean.find_first_not_of('.') == std::string::npos) return;
  // The duplicate test is exact, so "Foo" and "foo" are both kept.
  if (std::find(suggestions.begin(), suggestions.end(), clean) != suggestions.end()) return;
  // upper_bound places a new name after any names that compare equal to it, so ties keep their
  // arrival order.
  suggestions.insert(std::upper_bound(suggestions.begin(), suggestions.end(), clean, NameOrderLess), clean);
}

std::vector<std::string> LoadFolderNameSuggestions(const ScriptLines& lines, const ConstantContext& context) {
  const IniView view = SetupView(lines);
  std::vector<std::string> list;
  AddSetupValue(list, view.Read("Setup", "AppName"), false, context);
  AddSetupValue(list, view.Read("Setup", "AppVerName"), false, context);
  // Only DefaultDirName is cut to its last component. For example, "{pf}\Foo" suggests "Foo".
  AddSetupValue(list, view.Read("Setup", "DefaultDirName"), true, context);
  return list;
}

}  // namespace tavrix
