// The Extract dialog's rules that need no window: which mode and option rows are usable,
// the directory-name list's none item, and the rename counts shown on request.
#pragma once
#include <string>
#include <vector>

#include "extract/extract_options.h"
#include "script/files_section.h"

namespace tavrix {

struct OptionRows {
  bool languageRow = false;  // CheckBox1, Label4 and ComboBox3 enabled
  bool renameBox = false;    // CheckBox2 enabled
};

// The selected-files mode needs a selection; without one a choice of it falls back to all files.
ExtractMode ModeOnDisplay(ExtractMode mode, bool hasSelection);

// Selected files take no script options; the other modes give back the rows the [Files]
// preparation offered (a row it left unused keeps its state).
OptionRows OptionRowsForMode(ExtractMode mode, OptionRows current, bool languageIsNone,
                             bool renameVisible);

// A named subfolder can be cleared again: the none text joins the suggestions.
void OfferNoSubfolder(std::vector<std::string>& suggestions, const std::string& text,
                      const std::string& noneText);
// After a language change the none item (the last, "-...-") takes the new none text.
void RenameNoneItem(std::vector<std::string>& suggestions, const std::string& noneText);

// The edit items of a field's context menu, by the field's text, its selected text and the
// clipboard. A masked password gives nothing to cut or copy.
struct EditMenuState {
  bool cut = false, copy = false, paste = false, erase = false, selectAll = false;
};
EditMenuState EditMenuFor(const std::string& text, const std::string& selected, bool clipboardHasText,
                          bool masked = false);

// "Files to rename: ..." with the three counts, lines ended by CR LF.
std::string RenameCountsText(const RenameCounts& counts);

}  // namespace tavrix
