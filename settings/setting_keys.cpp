/*
 * Holds the one table of every settings key, with its kind, its default and whether an empty value
 * counts as missing, plus the lookups built on it. SettingKeys builds the table once and hands out
 * the same vector. FindSettingKey scans it for a section and key, ignoring case. ResolvedDefault
 * turns a row's default into text, replacing the run-time tokens with the home folder, a colour in
 * #RRGGBB form or empty text. Callers find a row first and then resolve its default, so every
 * default comes from this one place.
 */
#include "settings/setting_keys.h"

#include "core/ascii_text.h"

#include "platform/folders.h"
#include "settings/ini_image.h"

namespace tavrix {

namespace {

using K = SettingKind;
namespace D = SettingDefault;
// These short aliases keep each table row on one line. They hold the same section names the
// lookups compare against, so a search with SettingSection::Options matches rows written with O.
constexpr std::string_view O = SettingSection::Options;
constexpr std::string_view C = SettingSection::Custom;
constexpr std::string_view E = SettingSection::ExtEditors;

}  // namespace

// The table is a function-local static, built once on the first call even when several threads
// call at the same time. The returned reference stays valid for the rest of the program, which is
// what lets FindSettingKey hand out pointers into it.
const std::vector<SettingKeyInfo>& SettingKeys() {
  // Rows hold string_views of literals and SettingDefault tokens, so the table owns no text of its
  // own. A trailing true sets emptyIsMissing: an empty LastOpenDir still reads as the home folder,
  // while an empty MainSearchPhrase stays empty. Each of the three list sections has one row with
  // an empty key.
  static const std::vector<SettingKeyInfo> table = {
      // Options: main window.
      {O, "MainLeft", K::Integer, D::Centred},
      {O, "MainTop", K::Integer, D::Centred},
      {O, "MainWidth", K::Integer, "775"},
      {O, "MainHeight", K::Integer, "490"},
      {O, "MainZoomed", K::FlagOnAt1, "0"},
      {O, "ColumnsWidth", K::Text, "270,250,85,120"},
      {O, "LastOpenDir", K::Text, D::HomeFolder, true},
      {O, "MainSearchVisible", K::FlagUnless0, "0"},
      {O, "MainSearchPhrase", K::Text, ""},
      {O, "MainSearchCaseSensitive", K::FlagOnAt1, "0"},
      {O, "MainSearchWrapAround", K::FlagOnAt1, "0"},
      {O, "MainSearchRange", K::Integer, "1"},
      {O, "ListViewUnits", K::Integer, "0"},
      {O, "ListViewGridlines", K::FlagOnAt1, "1"},
      {O, "ListViewLocaleDates", K::FlagOnAt1, "0"},
      {O, "SelectionMode", K::FlagOnAt1, "0"},
      {O, "MainFolderTree", K::FlagOnAt1, "0"},
      {O, "MainFolderTreeSubfolders", K::FlagUnless0, "1"},
      {O, "MainWindowTitle", K::Integer, "3"},
      {O, "ChildWindowsOnTop", K::Integer, "0"},
      {O, "DefaultDnDBehavior", K::FlagUnless0, "0"},
      {O, "DnDAsyncTT", K::FlagUnless0, "1"},
      {O, "LoadDirNames", K::FlagOnAt1, "1"},
      {O, "ProcessEmbeddedFiles", K::FlagOnAt1, "1"},
      {O, "DumpRegSection", K::FlagOnAt1, "1"},
      {O, "DumpCodeSection", K::FlagOnAt1, "0"},
      {O, "DumpINISection", K::FlagOnAt1, "0"},
      {O, "AutodetectEncFiles", K::FlagOnAt1, "0"},
      {O, "InnoDTCRBufferSize", K::Integer, "165000"},
      {O, "IgnoreCheckParameter", K::FlagUnless0, "0"},
      {O, "CurrentLanguage", K::Text, ""},
      {O, "MsgDlgRadioAction", K::Text, "4"},
      // Options: secondary windows.
      {O, "LogLeft", K::Integer, D::Centred},
      {O, "LogTop", K::Integer, D::Centred},
      {O, "LogWidth", K::Integer, "715"},
      {O, "LogHeight", K::Integer, "405"},
      {O, "LogZoomed", K::FlagOnAt1, "0"},
      {O, "LastSaveDir", K::Text, D::HomeFolder},
      {O, "ViewerLeft", K::Integer, D::Centred},
      {O, "ViewerTop", K::Integer, D::Centred},
      {O, "ViewerWidth", K::Integer, "715"},
      {O, "ViewerHeight", K::Integer, "405"},
      {O, "ViewerZoomed", K::FlagOnAt1, "0"},
      {O, "ViewerHighlightCurrentLine", K::FlagOnAt1, "0"},
      {O, "ViewerShowGutter", K::FlagOnAt1, "0"},
      {O, "ViewerShowVerticaltEdge", K::FlagOnAt1, "0"},
      {O, "ViewerBothScrollbars", K::FlagUnless0, "0"},
      {O, "ViewerAutoSHScrollbars", K::FlagOnAt1, "0"},
      {O, "ViewerRemScrollbarsPos", K::FlagOnAt1, "0"},
      {O, "ViewerSHighlighting", K::FlagOnAt1, "1"},
      {O, "ViewerLastSaveDir", K::Text, D::HomeFolder, true},
      {O, "ViewerFontName", K::Text, "Courier New"},
      {O, "ViewerFontSize", K::Integer, "8"},
      {O, "ViewerLineSpacing", K::Integer, "-1"},
      {O, "ViewerFontSmoothing", K::Integer, "2"},
      {O, "ViewerSearchCaseSensitive", K::FlagOnAt1, "0"},
      {O, "ViewerSearchWholeWord", K::FlagOnAt1, "0"},
      {O, "ViewerSearchWrapAround", K::FlagOnAt1, "1"},
      {O, "ViewerSearchKeepFocus", K::FlagOnAt1, "1"},
      {O, "ViewerSearchDirection", K::Integer, "1"},
      {O, "ViewerSearchAlphaBlend", K::Integer, "255"},
      {O, "ExtractMode", K::Integer, "1"},
      {O, "ExtractWithLang", K::FlagOnAt1, "0"},
      {O, "ExtractAndRenameFiles", K::FlagOnAt1, "0"},
      {O, "ExtractCBLastDir", K::Text, D::HomeFolder, true},
      {O, "ExtEditorsWidth", K::Integer, D::Initial},
      {O, "StringsListWidth", K::Integer, "290"},
      {O, "StringsListHeight", K::Integer, "307"},
      {O, "InnoRsrchLeft", K::Integer, D::Centred},
      {O, "InnoRsrchTop", K::Integer, D::Centred},
      {O, "InnoRsrchWidth", K::Integer, "280"},
      {O, "InnoRsrchHeight", K::Integer, "403"},
      {O, "InnoRsrchZoomed", K::FlagOnAt1, "0"},
      {O, "InnoRsrchProcessAllFiles", K::FlagOnAt1, "0"},
      {O, "InnoRsrchProcessSubFolders", K::FlagOnAt1, "0"},
      {O, "InnoRsrchLastDir1", K::Text, D::HomeFolder, true},
      {O, "InnoRsrchLastDir2", K::Text, D::HomeFolder, true},
      // Custom, in the order the defaults are written back.
      {C, "InnoUnpCustomName", K::Text, ""},
      {C, "MainGaugeHeight", K::Integer, "4"},
      {C, "MainGaugeForeColor", K::Colour, "#000000"},
      {C, "MainGaugeBackColor", K::Colour, "#FFFFFF"},
      {C, "MainBundInstColor", K::Colour, D::WindowShade},
      {C, "MainEncFilesColor", K::Colour, "#800080"},
      {C, "MainSelModeColor", K::Colour, D::Highlight},
      {C, "VerifyTrust", K::FlagUnless0, "0"},
      {C, "ExtEditorsLimit", K::Integer, "2"},
      {C, "CleanMRUList", K::FlagUnless0, "0"},
      {C, "LvDoubleBuffering", K::FlagUnless0, "1"},
      {C, "CascadedExtEditors", K::FlagUnless0, "1"},
      {C, "ToolBarDisplayMode", K::FlagUnless0, "1"},
      {C, "ToolBarArrowVisible", K::FlagUnless0, "0"},
      {C, "ForceISLoad", K::Integer, "0"},
      {C, "PrivateMode", K::FlagUnless0, "0"},
      {C, "ConvertCMSection", K::FlagUnless0, "0"},
      // The command that starts a Windows unpacker on a host that is not Windows.
      {C, "WineLauncher", K::Text, "wine", true},
      // Character sets of the unpacker's console output and of the program's text: a code
      // page number or an iconv name; empty for the locale's.
      {C, "UnpackerCodePage", K::Text, ""},
      {C, "AnsiCodePage", K::Text, ""},
      // The code page the [Code] view reads 8-bit literals in (a number); empty: the
      // installer's first language's.
      {C, "CodeTextCodePage", K::Text, ""},
      // ExtEditors.
      {E, "ScriptEditorName", K::Text, "external", true},
      {E, "ScriptEditorPath", K::Text, ""},
      {E, "ScriptEditorCmd", K::Text, ""},
      {E, "FileEditorName1", K::Text, "external 1", true},
      {E, "FileEditorName2", K::Text, "external 2", true},
      {E, "FileEditorName3", K::Text, "external 3", true},
      {E, "FileEditorPath1", K::Text, ""},
      {E, "FileEditorPath2", K::Text, ""},
      {E, "FileEditorPath3", K::Text, ""},
      {E, "FileEditorCmd1", K::Text, ""},
      {E, "FileEditorCmd2", K::Text, ""},
      {E, "FileEditorCmd3", K::Text, ""},
      {E, "ScriptEditorLastDir", K::Text, D::HomeFolder},
      {E, "FileEditorLastDir1", K::Text, D::HomeFolder},
      {E, "FileEditorLastDir2", K::Text, D::HomeFolder},
      {E, "FileEditorLastDir3", K::Text, D::HomeFolder},
      // History lists, one section each.
      {SettingSection::MRUList, "", K::List, ""},
      {SettingSection::ExtractCBList, "", K::List, ""},
      {SettingSection::SearchList, "", K::List, ""},
  };
  return table;
}

// Scans the table in order and returns the first row whose section and key both match without
// regard to case, so "options" with "mainwidth" finds the MainWidth row. A list section is found
// with an empty key. The pointer points into the static table, so it stays valid and belongs to
// the table.
const SettingKeyInfo* FindSettingKey(std::string_view section, std::string_view key) {
  for (const auto& info : SettingKeys())
    if (EqualsNoCase(info.section, section) && EqualsNoCase(info.key, key)) return &info;
  return nullptr;
}

// Compares the default's text against each token in turn. Text that matches no token is returned
// as it stands, so "775" gives "775" and "" gives empty text.
std::string ResolvedDefault(const SettingKeyInfo& info, const SystemColors& colors) {
  if (info.defaultValue == SettingDefault::HomeFolder) return platform::HomeFolder();
  // This default is computed from the system colours passed in: the window colour darkened by 10
  // and written as hex. It therefore follows those colours rather than holding a fixed value.
  if (info.defaultValue == SettingDefault::WindowShade)
    return ColorToHex(DarkenColor(colors.window, 10));
  if (info.defaultValue == SettingDefault::Highlight) return ColorToHex(colors.highlight);
  // Defaults that depend on the window are returned as empty text. ParseInteger rejects empty
  // text, so an integer read of such a key cannot get a number from this function; the value has
  // to come from the caller.
  if (info.defaultValue == SettingDefault::Centred || info.defaultValue == SettingDefault::Initial)
    return {};
  return std::string(info.defaultValue);
}

}  // namespace tavrix
