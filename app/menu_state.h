// When the main window's menu items and keyboard shortcuts are available: pure rules over
// a small snapshot of the window, evaluated each time a menu opens or a shortcut key is pressed.
#pragma once
#include <string>

namespace tavrix {

// What the rules look at. busy: BusyFlag; loaded: LoadedInstaller is not empty.
struct MenuState {
  bool busy = false;
  bool loaded = false;
  bool recentHasItems = false;        // Recentfiles1 holds items
  bool extractButtonEnabled = false;  // the toolbar's Extract button
  int rowCount = 0;
  int selectedRows = 0;
  // The one selected row, when exactly one is selected.
  std::string selectedName;
  std::string selectedBundled;  // its bundled state: "-", "no" or "bundled"
  // Whether the detection of encrypted files and of bundled installers applies.
  bool hasEncryptedFiles = false;
  bool mayHoldBundled = false;
  bool bundledFound = false;  // bundled installers were found in this list
  bool cascadedEditors = false;
  bool cascadeHasChildren = false;
};

struct FileMenuRules {
  bool open, researcher, recentFiles, properties, exit;
};
FileMenuRules FileMenu(const MenuState& s);

struct ViewMenuRules {
  bool script;     // Script1, Scriptassociated1, Scritpassociated1
  bool setupInfo;  // Setupinfo1
  bool detectEncrypted, detectBundled;
};
ViewMenuRules ViewMenu(const MenuState& s);

struct OptionsMenuRules {
  bool general, listDisplay, externalEditors, language, shellIntegration;
};
OptionsMenuRules OptionsMenu(const MenuState& s);

// The file list's context menu (PopupMenu1).
struct ContextMenuRules {
  bool tryToOpenVisible = false;
  std::string tryToOpenCaptionKey;  // MainPm7 (try to open) or MainPm8 (open bundled)
  bool extract = false;
  bool selectionCommands = false;  // select all/none, invert, folder, type, selection mode
  bool singleFileCommands = false; // run, view file, properties
  bool cascade = false;            // the gathered view-file submenu
};
ContextMenuRules ContextMenu(const MenuState& s);

// Keyboard shortcuts: Ctrl plus one of these keys, on press.
enum class Shortcut {
  SearchBar,      // F
  ViewInternal,   // `
  ViewExternal,   // 1, 2, 3
  Open,           // O
  SetupInfo,      // I
  Extract,        // E
  NextBundled,    // B
  NextSelected,   // N
  SelectionMode,  // Q
  Log,            // L
  ScriptNotepad,  // S
  ScriptInternal, // D
  ScriptAssociated,  // W
  SelectAll,      // A
};

// Whether a shortcut runs now. itemVisible: the menu item of the view-file shortcuts is
// shown. Every shortcut but the search bar's is ignored while the list-search box has the
// focus.
bool ShortcutAllowed(Shortcut key, const MenuState& s, bool searchBoxFocused,
                     bool itemVisible = true);

}  // namespace tavrix
