// The list-search bar's logic: find the next row whose path, name or both hold a phrase.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "contents/file_list.h"
#include "contents/selection_model.h"

namespace tavrix {

// The values of the MainSearchRange setting.
enum class SearchRange { PathName = 1, Path = 2, Name = 3 };

// The first row from start on whose searched text holds the phrase. The searched text is
// folder + name, the folder or the name; the phrase "#bundled" (any case) searches the
// rows' bundled states for "bundled" instead. Without caseSensitive only A to Z fold.
// One pass over the rows, with no allocation per row.
std::optional<std::size_t> FindRowContaining(const FileList& list, std::string_view phrase, SearchRange range,
                                             bool caseSensitive, std::size_t start);
// The same among the rows shown; start and the row found count shown rows.
std::optional<std::size_t> FindRowContaining(const FileList& list, const ShownRows& shown, std::string_view phrase,
                                             SearchRange range, bool caseSensitive, std::size_t start);

enum class SearchBoxColour { Normal, NotFound, Found };

struct ListSearchOptions {
  bool caseSensitive = false;
  bool wrapAround = false;
  SearchRange range = SearchRange::PathName;
};

struct ListSearchResult {
  std::optional<SearchBoxColour> colour;  // nothing: the box keeps its colour
  std::optional<std::size_t> row;  // found: select, focus and scroll to it
  bool searched = false;           // the selection was replaced; refresh the panels
  bool beep = false;               // Find next found nothing
};

// The search box's state between searches: the row where the next Find next continues.
class ListSearch {
 public:
  std::size_t NextRow() const { return nextRow_; }
  void SetNextRow(std::size_t row) { nextRow_ = row; }
  // A new script was loaded.
  void Reset() { nextRow_ = 0; }

  // A search from the top (next false, every key typed) or Find next (next true) among the
  // rows the selection counts (those shown). It deselects all, selects the row found, and
  // moves the next start behind it.
  ListSearchResult Find(const FileList& list, SelectionModel& selection, std::string_view phrase,
                        const ListSearchOptions& options, bool next, bool busy);

  // The selection changed by hand while the bar is visible: the next search starts there.
  void FollowSelection(const SelectionModel& selection);
  // The Wrap around box was switched: with nothing selected, the next Find next starts at the
  // top (wrap on) or finds nothing before wrapping (wrap off).
  void WrapSwitched(bool wrapOn, const FileList& list, const SelectionModel& selection);

 private:
  std::size_t nextRow_ = 0;
};

}  // namespace tavrix
