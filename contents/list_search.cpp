/*
 * Runs the row lookup behind the list search and remembers where the next search starts.
 * FindRowContaining scans rows in display order. ShownRows maps each shown row to its list entry,
 * and the row's text is built into one reused buffer, or only its bundled state is checked.
 * ListSearch::Find clears the selection, scans from nextRow_ or the top, and moves nextRow_ past
 * any hit. FollowSelection and WrapSwitched move nextRow_ when the selection or the wrap setting
 * changes outside a search.
 */
#include "contents/list_search.h"

#include <algorithm>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

// The searched text of one row, lower-cased unless asked not to, in a reused buffer.
void SearchedText(const FileList& list, std::size_t row, SearchRange range, bool caseSensitive, std::string& out) {
  // Path range drops the name and Name range drops the folder. PathName joins both with nothing
  // between them.
  const std::string_view folder = range == SearchRange::Name ? std::string_view() : list.Caption(row);
  const std::string_view name = range == SearchRange::Path ? std::string_view() : list.Name(row);
  out.assign(folder);
  out.append(name);
  // FindRowContaining lower-cases the phrase with the same A to Z folding, so both sides compare
  // folded.
  if (!caseSensitive) {
    for (char& c : out) c = AsciiLower(c);
  }
}

}  // namespace

std::optional<std::size_t> FindRowContaining(const FileList& list, std::string_view phrase, SearchRange range,
                                             bool caseSensitive, std::size_t start) {
  // Uses the shown-row overload with every list row shown, so a shown row and its entry index are
  // the same number.
  return FindRowContaining(list, ShownRows::All(list.Count()), phrase, range, caseSensitive, start);
}

std::optional<std::size_t> FindRowContaining(const FileList& list, const ShownRows& shown, std::string_view phrase,
                                             SearchRange range, bool caseSensitive, std::size_t start) {
  if (phrase.empty()) return std::nullopt;
  // The shown rows can outnumber the list while a listing is replaced. The smaller count bounds
  // the scan, and each entry index is checked again below.
  const std::size_t rows = std::min(shown.Count(), list.Count());
  // This search ignores range and case, and matches only entries already marked Bundled, not mere
  // candidates.
  if (EqualsNoCase(phrase, "#bundled")) {
    for (std::size_t row = start; row < rows; ++row) {
      const std::size_t entry = shown.ListRow(row);
      if (entry < list.Count() && list.ItemAt(entry).Bundled() == BundledState::Bundled) return row;
    }
    return std::nullopt;
  }
  const std::string wanted = caseSensitive ? std::string(phrase) : AsciiLower(phrase);
  std::string text;
  for (std::size_t row = start; row < rows; ++row) {
    const std::size_t entry = shown.ListRow(row);
    if (entry >= list.Count()) continue;  // rows of a listing still being replaced
    SearchedText(list, entry, range, caseSensitive, text);
    if (text.find(wanted) != std::string::npos) return row;
  }
  return std::nullopt;
}

ListSearchResult ListSearch::Find(const FileList& list, SelectionModel& selection, std::string_view phrase,
                                  const ListSearchOptions& options, bool next, bool busy) {
  ListSearchResult result;
  if (phrase.empty()) {
    result.colour = SearchBoxColour::Normal;
    return result;
  }
  if (list.Count() == 0 || busy) return result;
  result.searched = true;
  result.colour = SearchBoxColour::NotFound;
  // Once the search runs, the selection is cleared even if nothing is found. An empty phrase, an
  // empty list or busy returns earlier and keeps the selection.
  selection.Clear();
  // For example, a hit at shown row 4 sets nextRow_ to 5, so Find next resumes just after it. A
  // search from the top ignores nextRow_.
  const std::size_t start = next ? nextRow_ : 0;
  result.row = FindRowContaining(list, selection.Shown(), phrase, options.range, options.caseSensitive, start);
  if (result.row) {
    result.colour = SearchBoxColour::Found;
    selection.SelectOnly(*result.row);
    nextRow_ = *result.row + 1;
    return result;
  }
  // A miss from the top neither beeps nor moves nextRow_. A miss on Find next beeps. With wrap on,
  // the next Find next restarts at row 0; with wrap off, nextRow_ stays and later tries miss
  // again.
  if (next) {
    result.beep = true;
    if (options.wrapAround) nextRow_ = 0;
  }
  return result;
}

void ListSearch::FollowSelection(const SelectionModel& selection) {
  if (auto first = selection.First()) nextRow_ = *first;
}

void ListSearch::WrapSwitched(bool wrapOn, const FileList& list, const SelectionModel& selection) {
  // With wrap off the start is parked at RowCount, past the last row, so Find next finds nothing
  // until it wraps.
  if (selection.Count() == 0 && list.Count() > 0) nextRow_ = wrapOn ? 0 : selection.RowCount();
}

}  // namespace tavrix
