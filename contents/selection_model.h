// The rows selected in the file list, kept as ordered ranges with their count and byte total,
// and the selection commands of the list's context menu.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contents/file_list.h"
#include "contents/shown_rows.h"

namespace tavrix {

struct RowRange {
  std::size_t begin = 0;  // first row
  std::size_t end = 0;    // one past the last row
  bool operator==(const RowRange&) const = default;
};

// Rows here are the rows the view shows (every row of the list, or those of the folder the
// tree chose); ListRow turns one into the list's row of its entry.
// Every operation costs O(ranges) or one pass over the rows; none is quadratic. The count
// and the byte total are kept with the ranges, so the status panels never walk the rows.
class SelectionModel {
 public:
  // Takes the rows shown (all of the list's by default) and their sizes and clears the
  // selection; call after the list was filled, sorted or filtered.
  void Reset(const FileList& list);
  void Reset(const FileList& list, ShownRows shown);

  const ShownRows& Shown() const { return shown_; }
  std::size_t ListRow(std::size_t row) const { return shown_.ListRow(row); }

  std::size_t RowCount() const { return prefix_.empty() ? 0 : prefix_.size() - 1; }
  std::size_t Count() const { return count_; }
  std::uint64_t Bytes() const { return bytes_; }
  const std::vector<RowRange>& Ranges() const { return ranges_; }
  bool IsSelected(std::size_t row) const;
  std::optional<std::size_t> First() const;
  // The first selected row after row (Ctrl+N pages through them).
  std::optional<std::size_t> NextAfter(std::size_t row) const;

  void Clear();
  // Takes a selection held elsewhere (the list view's ranges): in any order, overlapping
  // or touching, rows past the end ignored. O(ranges log ranges).
  void Assign(std::vector<RowRange> ranges);
  void SelectAll();
  void Invert();
  void SelectOnly(std::size_t row);
  void Toggle(std::size_t row);
  // Adds the rows from a to b, both included, in either order.
  void AddRange(std::size_t a, std::size_t b);

  // A left click on a row. In selection mode a click without modifiers toggles like a
  // Ctrl click; Shift without Ctrl keeps its range behaviour.
  void Click(std::size_t row, bool ctrl, bool shift, bool selectionMode);

  // These select among the rows shown.
  // Selects only the rows whose folder caption contains folderPath ("{app}\sub\").
  void SelectFolder(const FileList& list, std::string_view folderPath);
  // Selects only the rows whose lower-cased extension (with its dot, empty for none) is extension.
  void SelectType(const FileList& list, std::string_view extension);
  // Selects only the next bundled installer after the first selected row (or from the top);
  // the row, or nothing (the selection is then empty).
  std::optional<std::size_t> SelectNextBundled(const FileList& list);

 private:
  void Include(std::size_t begin, std::size_t end);
  void Exclude(std::size_t begin, std::size_t end);
  void Recount();
  std::uint64_t BytesOf(const RowRange& range) const { return prefix_[range.end] - prefix_[range.begin]; }
  // Rebuilds the ranges from a per-row test, in one pass.
  template <typename Test>
  void SelectWhere(std::size_t rows, Test test);

  ShownRows shown_;
  std::vector<RowRange> ranges_;
  std::vector<std::uint64_t> prefix_;  // prefix_[i]: bytes of the rows before row i
  std::size_t count_ = 0;
  std::uint64_t bytes_ = 0;
  std::size_t anchor_ = 0;
};

// The two selected-files panels: "<label> <count>" and "<label> <bytes in mixed units>".
struct SelectionPanelTexts {
  std::string count;
  std::string bytes;
};
SelectionPanelTexts SelectionPanels(const SelectionModel& selection, std::string_view countLabel,
                                    std::string_view bytesLabel, char decimalSeparator = '.');

}  // namespace tavrix
