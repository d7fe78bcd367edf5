/*
 * Keeps the selection of the shown rows as sorted, disjoint, non-touching ranges, plus a prefix
 * sum of row sizes so that the count and byte total are computed per range rather than per row.
 * Reset must run first, because it fixes RowCount, and every command clamps against RowCount. Each
 * command that changes ranges_ ends with Recount, so Count and Bytes always match the ranges. The
 * folder, type and bundled commands read the FileList through ListRow, which turns a shown row
 * into the row of its list entry.
 */
#include "contents/selection_model.h"

#include <algorithm>

#include "contents/format_size.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"

namespace tavrix {

void SelectionModel::Reset(const FileList& list) { Reset(list, ShownRows::All(list.Count())); }

void SelectionModel::Reset(const FileList& list, ShownRows shown) {
  shown_ = std::move(shown);
  // Clamped to both counts so that a shown-row set longer than the list never reads past it;
  // prefix_[rows] ends up holding the bytes of all shown rows.
  const std::size_t rows = std::min(shown_.Count(), list.Count());
  prefix_.assign(rows + 1, 0);
  for (std::size_t row = 0; row < rows; ++row) prefix_[row + 1] = prefix_[row] + list.Bytes(shown_.ListRow(row));
  // Clear leaves anchor_ alone, so the anchor is reset separately after it.
  Clear();
  anchor_ = 0;
}

bool SelectionModel::IsSelected(std::size_t row) const {
  // upper_bound finds the first range that begins after row; the range just before it is the only
  // one that can hold row.
  auto after = std::upper_bound(ranges_.begin(), ranges_.end(), row,
                                [](std::size_t r, const RowRange& range) { return r < range.begin; });
  return after != ranges_.begin() && row < std::prev(after)->end;
}

std::optional<std::size_t> SelectionModel::First() const {
  if (ranges_.empty()) return std::nullopt;
  return ranges_.front().begin;
}

std::optional<std::size_t> SelectionModel::NextAfter(std::size_t row) const {
  // The first range that ends past row + 1; the ranges are ordered and apart.
  auto range = std::upper_bound(ranges_.begin(), ranges_.end(), row + 1,
                                [](std::size_t r, const RowRange& range) { return r < range.end; });
  if (range == ranges_.end()) return std::nullopt;
  // Example: with ranges {2,5} and {8,10}, row 4 searches for 5, the first range ending past 5 is
  // {8,10}, and the result is 8; row 3 searches for 4, finds {2,5}, and returns 4.
  return std::max(range->begin, row + 1);
}

void SelectionModel::Clear() {
  ranges_.clear();
  count_ = 0;
  bytes_ = 0;
}

void SelectionModel::Assign(std::vector<RowRange> ranges) {
  // Sorting by begin lets one forward pass merge. Example with ten rows: {5,7}, {0,3} and {3,4}
  // become {0,4} and {5,7}, because touching ranges are joined and ends are first clamped to the
  // row count.
  std::sort(ranges.begin(), ranges.end(), [](const RowRange& a, const RowRange& b) { return a.begin < b.begin; });
  ranges_.clear();
  for (RowRange range : ranges) {
    range.end = std::min(range.end, RowCount());
    if (range.begin >= range.end) continue;
    if (!ranges_.empty() && range.begin <= ranges_.back().end) {
      ranges_.back().end = std::max(ranges_.back().end, range.end);
    } else {
      ranges_.push_back(range);
    }
  }
  Recount();
}

void SelectionModel::SelectAll() {
  ranges_.clear();
  if (RowCount() > 0) ranges_.push_back({0, RowCount()});
  Recount();
}

void SelectionModel::Invert() {
  std::vector<RowRange> inverted;
  // Collects the gaps between ranges. Example with ten rows: {2,4} and {6,10} become {0,2} and
  // {4,6}.
  std::size_t next = 0;
  for (const RowRange& range : ranges_) {
    if (range.begin > next) inverted.push_back({next, range.begin});
    next = range.end;
  }
  if (next < RowCount()) inverted.push_back({next, RowCount()});
  ranges_ = std::move(inverted);
  Recount();
}

void SelectionModel::SelectOnly(std::size_t row) {
  Clear();
  Include(row, row + 1);
  anchor_ = row;
}

void SelectionModel::Toggle(std::size_t row) {
  if (IsSelected(row)) {
    Exclude(row, row + 1);
  } else {
    Include(row, row + 1);
  }
  anchor_ = row;
}

void SelectionModel::AddRange(std::size_t a, std::size_t b) { Include(std::min(a, b), std::max(a, b) + 1); }

void SelectionModel::Click(std::size_t row, bool ctrl, bool shift, bool selectionMode) {
  if (row >= RowCount()) return;
  if (shift && !ctrl) {
    // An anchor outside the rows falls back to the clicked row, which then selects only that row.
    const std::size_t anchor = anchor_ < RowCount() ? anchor_ : row;
    Clear();
    AddRange(anchor, row);
    return;  // the anchor stays for the next Shift click
  }
  if (ctrl && shift) {
    // Ctrl+Shift adds the range without clearing the selection and, like Shift alone, leaves the
    // anchor where it was.
    AddRange(anchor_ < RowCount() ? anchor_ : row, row);
    return;
  }
  if (ctrl || selectionMode) {
    Toggle(row);
  } else {
    SelectOnly(row);
  }
}

void SelectionModel::Include(std::size_t begin, std::size_t end) {
  end = std::min(end, RowCount());
  if (begin >= end) return;
  // Ranges touching or overlapping [begin, end) merge into one.
  auto first = std::lower_bound(ranges_.begin(), ranges_.end(), begin,
                                [](const RowRange& range, std::size_t b) { return range.end < b; });
  auto last = first;
  // first is the first range ending at or after begin, so a range that only touches begin from the
  // left also merges; the loop then takes in every range starting at or before end. Example: with
  // {0,2} and {5,7}, Include(2,5) merges all three into {0,7}.
  while (last != ranges_.end() && last->begin <= end) {
    begin = std::min(begin, last->begin);
    end = std::max(end, last->end);
    ++last;
  }
  // erase returns the position where the merged range belongs, so the insert keeps ranges_ sorted.
  first = ranges_.erase(first, last);
  ranges_.insert(first, {begin, end});
  Recount();
}

void SelectionModel::Exclude(std::size_t begin, std::size_t end) {
  std::vector<RowRange> kept;
  // One extra slot is reserved because cutting rows from the middle of a range splits it into two.
  kept.reserve(ranges_.size() + 1);
  for (const RowRange& range : ranges_) {
    if (range.end <= begin || range.begin >= end) {
      kept.push_back(range);
      continue;
    }
    if (range.begin < begin) kept.push_back({range.begin, begin});
    if (range.end > end) kept.push_back({end, range.end});
  }
  ranges_ = std::move(kept);
  Recount();
}

void SelectionModel::Recount() {
  count_ = 0;
  bytes_ = 0;
  for (const RowRange& range : ranges_) {
    count_ += range.end - range.begin;
    // With the prefix sums, each range costs one subtraction however many rows it spans.
    bytes_ += BytesOf(range);
  }
}

template <typename Test>
void SelectionModel::SelectWhere(std::size_t rows, Test test) {
  ranges_.clear();
  rows = std::min(rows, RowCount());
  for (std::size_t row = 0; row < rows; ++row) {
    if (!test(row)) continue;
    // Consecutive matching rows extend the last range, so the result is already ordered and merged
    // without a sort.
    if (!ranges_.empty() && ranges_.back().end == row) {
      ranges_.back().end = row + 1;
    } else {
      ranges_.push_back({row, row + 1});
    }
  }
  Recount();
}

void SelectionModel::SelectFolder(const FileList& list, std::string_view folderPath) {
  // Folders are far fewer than rows: each is tested once.
  std::vector<char> matches(list.FolderCount());
  for (std::size_t i = 0; i < matches.size(); ++i) {
    // This is a substring match anywhere in the caption, so a folder path also matches the folders
    // below it; matches is indexed by the folder number of each entry.
    matches[i] = list.Folder(i).find(folderPath) != std::string_view::npos;
  }
  SelectWhere(list.Count(), [&](std::size_t row) { return matches[list.ItemAt(ListRow(row)).folder] != 0; });
}

void SelectionModel::SelectType(const FileList& list, std::string_view extension) {
  const std::string wanted = AsciiLower(extension);
  // Rows of one type share one icon number, so each number is judged once.
  std::vector<signed char> byIcon;
  // byIcon holds -1 for an icon number not yet judged and 0 or 1 once judged, and it grows on
  // demand to the highest number seen; rows with a negative icon are tested by name every time.
  SelectWhere(list.Count(), [&](std::size_t row) {
    const std::size_t entry = ListRow(row);
    const int icon = list.ItemAt(entry).icon;
    if (icon < 0) return LowerExtension(list.Name(entry)) == wanted;
    if (static_cast<std::size_t>(icon) >= byIcon.size()) byIcon.resize(icon + 1, -1);
    if (byIcon[icon] < 0) byIcon[icon] = LowerExtension(list.Name(entry)) == wanted;
    return byIcon[icon] == 1;
  });
}

std::optional<std::size_t> SelectionModel::SelectNextBundled(const FileList& list) {
  // The start is read before Clear empties the selection. With nothing selected, the search starts
  // at the top.
  const std::size_t start = First() ? *First() + 1 : 0;
  Clear();
  for (std::size_t row = start; row < std::min(list.Count(), RowCount()); ++row) {
    if (list.ItemAt(ListRow(row)).Bundled() == BundledState::Bundled) {
      SelectOnly(row);
      return row;
    }
  }
  return std::nullopt;
}

SelectionPanelTexts SelectionPanels(const SelectionModel& selection, std::string_view countLabel,
                                    std::string_view bytesLabel, char decimalSeparator) {
  return {std::string(countLabel) + " " + std::to_string(selection.Count()),
          std::string(bytesLabel) + " " + FormatSize(selection.Bytes(), SizeUnit::Mixed, decimalSeparator)};
}

}  // namespace tavrix
