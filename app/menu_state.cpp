/*
 * Derives menu and shortcut availability from a MenuState snapshot. Each function is pure and
 * returns a fresh rules struct, so the window can ask again whenever a menu opens or a key is
 * pressed. Busy blocks most items; the rules differ in whether they also need a loaded installer,
 * a selection, or the bundled or encrypted detection.
 */
#include "app/menu_state.h"

namespace tavrix {

FileMenuRules FileMenu(const MenuState& s) {
  // Fields in FileMenuRules order: open, researcher, recent files, properties, exit. Properties
  // needs only a loaded installer, and exit is always on.
  return {!s.busy, !s.busy, s.recentHasItems && !s.busy, s.loaded, true};
}

ViewMenuRules ViewMenu(const MenuState& s) {
  // Script items need only a loaded installer, even while busy; the detection items also need the
  // feature to apply.
  return {s.loaded, s.loaded && !s.busy, !s.busy && s.hasEncryptedFiles,
          !s.busy && s.mayHoldBundled};
}

OptionsMenuRules OptionsMenu(const MenuState& s) {
  return {!s.busy, !s.busy, !s.busy, !s.busy, true};
}

ContextMenuRules ContextMenu(const MenuState& s) {
  ContextMenuRules rules;
  if (!s.busy && s.selectedRows == 1) {
    std::string name = s.selectedName;
    // Only ASCII letters are lowercased, so the ".exe" and "-0.bin" tests ignore case; for
    // example, "SETUP.EXE" becomes "setup.exe" and qualifies.
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    const bool exe = name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
    // A row not marked bundled ("-") that looks like an installer gets "try to open"; a bundled
    // row gets "open bundled"; "no" gets neither.
    if (s.selectedBundled == "-" && (name.find("-0.bin") != std::string::npos || exe)) {
      rules.tryToOpenVisible = true;
      rules.tryToOpenCaptionKey = "MainPm7";
    } else if (s.selectedBundled == "bundled") {
      rules.tryToOpenVisible = true;
      rules.tryToOpenCaptionKey = "MainPm8";
    }
  }
  const bool selected = s.selectedRows > 0;
  rules.extract = !s.busy && s.extractButtonEnabled && selected;
  const bool active = s.rowCount > 0 && !s.busy;
  rules.selectionCommands = active;
  rules.singleFileCommands = active && selected;
  rules.cascade = s.cascadedEditors && s.cascadeHasChildren && active && selected;
  return rules;
}

bool ShortcutAllowed(Shortcut key, const MenuState& s, bool searchBoxFocused, bool itemVisible) {
  // The search bar works even while busy or while the search box has the focus.
  if (key == Shortcut::SearchBar) return true;
  if (searchBoxFocused) return false;
  const bool ready = !s.busy && s.loaded;
  switch (key) {
    case Shortcut::ViewInternal:
    case Shortcut::ViewExternal: return itemVisible && ready;
    case Shortcut::Open:
    case Shortcut::SelectAll: return !s.busy;
    case Shortcut::SetupInfo:
    case Shortcut::Extract:
    case Shortcut::SelectionMode: return ready;
    case Shortcut::NextBundled: return ready && s.mayHoldBundled && s.bundledFound;
    case Shortcut::NextSelected: return ready && s.selectedRows > 0;
    case Shortcut::Log:
    case Shortcut::ScriptNotepad:
    case Shortcut::ScriptInternal:
    case Shortcut::ScriptAssociated: return s.loaded;
    case Shortcut::SearchBar: return true;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

}  // namespace tavrix
