#include "settings/caption_rules.h"

#include <utility>

namespace tavrix {

std::string_view ShortcutOf(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> shortcuts[] = {
      {"MainMmA1", "Ctrl+O"},  {"MainMmA7", "Alt+F4"},   {"MainMmB1", "Ctrl+L"},
      {"MainMmB6", "Ctrl+I"},  {"MainMmB12", "Ctrl+F"},  {"MainPm5", "Ctrl+E"},
      {"MainPm12", "Ctrl+A"},  {"MainPm17", "Ctrl+Q"},   {"MainPm18", "Ctrl+F"},
      {"ViewerMmA2", "Ctrl+S"}, {"ViewerMmA4", "Alt+F4"}, {"ViewerMmA5", "Shift+F4"},
      {"ViewerMmC6", "Ctrl+F"}, {"ViewerPm1", "Ctrl+F"},
  };
  for (const auto& [k, shortcut] : shortcuts)
    if (k == key) return shortcut;
  return {};
}

std::string MenuCaption(std::string_view key, std::string_view text) {
  std::string_view shortcut = ShortcutOf(key);
  std::string caption(text);
  if (!shortcut.empty()) caption += "\t" + std::string(shortcut);
  return caption;
}

std::string GroupCaption(std::string_view text) { return " " + std::string(text) + " "; }

std::string NoFolderEntry(std::string_view text) { return "-" + std::string(text) + "-"; }

bool IsNoFolderEntry(std::string_view entry) {
  return entry.size() >= 2 && entry.front() == '-' && entry.back() == '-';
}

std::string RelabelPanel(std::string_view panel, std::string_view label) {
  auto colon = panel.find(':');
  std::string_view value = colon == std::string_view::npos ? std::string_view() : panel.substr(colon + 1);
  // The label brings its own colon; the value keeps its own leading space.
  std::string result(label);
  if (!result.empty() && result.back() == ':') result.pop_back();
  return result + ":" + std::string(value);
}

std::string ViewFileSubmenuCaption(std::string_view pattern) {
  return std::string(pattern.substr(0, pattern.find(" (")));
}

}  // namespace tavrix
