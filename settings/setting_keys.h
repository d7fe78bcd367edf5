// Every section and key of the settings file, with its kind and default.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/colors.h"

namespace tavrix {

enum class SettingKind { Integer, FlagOnAt1, FlagUnless0, Text, Colour, List };

// Defaults that are not fixed texts are written as tokens and resolved at run time.
namespace SettingDefault {
constexpr std::string_view HomeFolder = "{home}";        // the folder dialogs start in
constexpr std::string_view Centred = "{centred}";        // a position from the centring rule
constexpr std::string_view WindowShade = "{window-10}";  // system window colour darkened 10%
constexpr std::string_view Highlight = "{highlight}";    // system highlight colour
constexpr std::string_view Initial = "{initial}";        // the window's own initial size
}  // namespace SettingDefault

struct SettingKeyInfo {
  std::string_view section;
  std::string_view key;
  SettingKind kind;
  std::string_view defaultValue;  // a text or a SettingDefault token
  bool emptyIsMissing = false;    // an empty value reads as the default too
};

namespace SettingSection {
constexpr std::string_view Options = "Options", Custom = "Custom", ExtEditors = "ExtEditors",
                           MRUList = "MRUList", ExtractCBList = "ExtractCBList",
                           SearchList = "SearchList";
}

// The whole table: Options (main window, then secondary windows), Custom in the order its
// defaults are written back, ExtEditors, then the list sections.
const std::vector<SettingKeyInfo>& SettingKeys();
// The entry of a key; nullptr when the table has none.
const SettingKeyInfo* FindSettingKey(std::string_view section, std::string_view key);
// A key's default as text: tokens resolved (folders to the home folder, colours to #RRGGBB),
// the centring and initial-size tokens to empty text.
std::string ResolvedDefault(const SettingKeyInfo& info, const SystemColors& colors);

}  // namespace tavrix
