/*
 * Turns language texts into captions: menu texts get a fixed shortcut by key after a tab, group
 * titles are padded, entries standing for no folder are framed in dashes, "label: value" panels
 * get a new label, submenu patterns lose their bracketed part, and captions get & mnemonics. Each
 * function works only on the strings it is given.
 */
#include "settings/caption_rules.h"

#include <algorithm>
#include <utility>

namespace tavrix {

std::string_view ShortcutOf(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> shortcuts[] = {
      {"MainMmA1", "Ctrl+O"},  {"MainMmA7", "Alt+F4"},   {"MainMmB1", "Ctrl+L"},
      {"MainMmB6", "Ctrl+I"},  {"MainMmB12", "Ctrl+F"},  {"MainMmB13", "F9"},  {"MainPm5", "Ctrl+E"},
      {"MainPm12", "Ctrl+A"},  {"MainPm17", "Ctrl+Q"},   {"MainPm18", "Ctrl+F"},
      {"ViewerMmA2", "Ctrl+S"}, {"ViewerMmA4", "Alt+F4"}, {"ViewerMmA5", "Shift+F4"},
      {"ViewerMmC6", "Ctrl+F"}, {"ViewerPm1", "Ctrl+F"},
  };
  // A linear search; a key not in the table gets an empty view, so MenuCaption adds no shortcut.
  for (const auto& [k, shortcut] : shortcuts)
    if (k == key) return shortcut;
  return {};
}

std::string MenuCaption(std::string_view key, std::string_view text) {
  std::string_view shortcut = ShortcutOf(key);
  std::string caption(text);
  // Qt menus show the text after a tab as the shortcut column.
  if (!shortcut.empty()) caption += "\t" + std::string(shortcut);
  return caption;
}

std::string GroupCaption(std::string_view text) { return " " + std::string(text) + " "; }

std::string NoFolderEntry(std::string_view text) { return "-" + std::string(text) + "-"; }

bool IsNoFolderEntry(std::string_view entry) {
  // Any text of two or more characters framed by dashes counts, "--" included.
  return entry.size() >= 2 && entry.front() == '-' && entry.back() == '-';
}

std::string RelabelPanel(std::string_view panel, std::string_view label) {
  // For example, panel "Files: 12" with label "Total:" gives "Total: 12"; a panel with no colon
  // keeps no value and gives "Total:".
  auto colon = panel.find(':');
  std::string_view value = colon == std::string_view::npos ? std::string_view() : panel.substr(colon + 1);
  // The label brings its own colon; the value keeps its own leading space.
  std::string result(label);
  if (!result.empty() && result.back() == ':') result.pop_back();
  return result + ":" + std::string(value);
}

std::string ViewFileSubmenuCaption(std::string_view pattern) {
  // Cuts at the first " (": "View (*.txt)" gives "View", and a pattern without one is returned
  // whole.
  return std::string(pattern.substr(0, pattern.find(" (")));
}

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions) {
  std::vector<std::string> taken;  // one character each, ASCII lower-cased
  // Takes one UTF-8 character by counting the continuation bytes after at; only ASCII letters are
  // lower-cased, so other letters match only in the same case.
  auto characterAt = [](const std::string& text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
    std::string character = text.substr(at, length);
    if (length == 1 && character[0] >= 'A' && character[0] <= 'Z') character[0] = static_cast<char>(character[0] + 32);
    return character;
  };
  auto usable = [](unsigned char c) {
    // Digits, ASCII letters and UTF-8 lead bytes qualify; continuation bytes and punctuation are
    // skipped.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
  };
  std::vector<std::string> result;
  for (const std::string& caption : captions) {
    const std::size_t own = caption.find('&');
    // A caption with its own & keeps it and reserves that character; "&&" is an escaped ampersand
    // and does not count.
    if (own != std::string::npos && own + 1 < caption.size() && caption[own + 1] != '&') {
      taken.push_back(characterAt(caption, own + 1));
      result.push_back(caption);
      continue;
    }
    std::string marked = caption;
    // For example, after "&Open" took o, "Options" skips O and becomes "O&ptions", and "Close"
    // becomes "&Close"; a caption with no free character stays unmarked.
    for (std::size_t at = 0; at < caption.size(); ++at) {
      if (!usable(static_cast<unsigned char>(caption[at]))) continue;
      const std::string character = characterAt(caption, at);
      if (std::find(taken.begin(), taken.end(), character) != taken.end()) continue;
      taken.push_back(character);
      marked.insert(at, "&");
      break;
    }
    result.push_back(marked);
  }
  return result;
}

}  // namespace tavrix
