// How a language text becomes a caption: shortcuts, group box spacing, list markers and
// status labels.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// The keyboard shortcut shown after a menu item's text ("Ctrl+O" for MainMmA1); empty when
// the item has none.
std::string_view ShortcutOf(std::string_view key);
// The text of a menu item: the text, a tab and its shortcut when it has one.
std::string MenuCaption(std::string_view key, std::string_view text);
// Group box captions get a space before and after.
std::string GroupCaption(std::string_view text);
// The "no folder name" entry of the extract dialog's name list: "-none-".
std::string NoFolderEntry(std::string_view text);
bool IsNoFolderEntry(std::string_view entry);
// A status panel after its label changed: the new label, and the value after the old
// label's first ':' kept.
std::string RelabelPanel(std::string_view panel, std::string_view label);
// Captions that each get a keyboard mnemonic: "&" before their first letter or digit that
// no earlier caption took (ASCII compared without case; any other character as it
// stands). A caption that holds "&" already keeps its own; "&" alone is doubled in none.
std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions);
// The submenu caption of the gathered view-file commands: MainPm9 up to its first " (".
std::string ViewFileSubmenuCaption(std::string_view pattern);

}  // namespace tavrix
