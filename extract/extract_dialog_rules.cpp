/*
 * Pure rules behind the Extract dialog's controls, each worked out from plain values so the window
 * code only applies what they return. They give the mode shown when no row is selected, the option
 * rows a mode leaves usable, the none item in the directory-name suggestions, the enabled
 * edit-menu items and the rename counts text.
 */
#include "extract/extract_dialog_rules.h"

#include <algorithm>

namespace tavrix {

ExtractMode ModeOnDisplay(ExtractMode mode, bool hasSelection) {
  // Example: Selected with no selection shows All; Selected with a selection, and every other
  // mode, comes back unchanged.
  return mode == ExtractMode::Selected && !hasSelection ? ExtractMode::All : mode;
}

OptionRows OptionRowsForMode(ExtractMode mode, OptionRows current, bool languageIsNone,
                             bool renameVisible) {
  const bool usable = mode != ExtractMode::Selected;
  // A row is only set when the [Files] preparation offered it; otherwise its earlier state passes
  // through as given.
  if (!languageIsNone) current.languageRow = usable;
  if (renameVisible) current.renameBox = usable;
  return current;
}

void OfferNoSubfolder(std::vector<std::string>& suggestions, const std::string& text,
                      const std::string& noneText) {
  if (text.empty()) return;
  if (std::find(suggestions.begin(), suggestions.end(), noneText) == suggestions.end())
    suggestions.push_back(noneText);
}

void RenameNoneItem(std::vector<std::string>& suggestions, const std::string& noneText) {
  if (suggestions.empty()) return;
  std::string& last = suggestions.back();
  // Only a last item wrapped in dashes, as NoneText builds it, is replaced, so a folder name the
  // user left last stays.
  if (last.size() >= 2 && last.front() == '-' && last.back() == '-') last = noneText;
}

EditMenuState EditMenuFor(const std::string& text, const std::string& selected, bool clipboardHasText,
                          bool masked) {
  EditMenuState state;
  const bool hasSelection = !selected.empty();
  state.cut = hasSelection && !masked;
  state.copy = hasSelection && !masked;
  state.erase = hasSelection;
  state.paste = clipboardHasText;
  // Select All is offered unless the text is empty or already fully selected.
  state.selectAll = !text.empty() && selected != text;
  return state;
}

std::string RenameCountsText(const RenameCounts& counts) {
  return "Files to rename: " + std::to_string(counts.withoutCheck) +
         "\r\nFiles to rename with check param: " + std::to_string(counts.withCheck) +
         "\r\nTotal files to rename: " + std::to_string(counts.total);
}

}  // namespace tavrix
