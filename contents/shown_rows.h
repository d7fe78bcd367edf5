// The rows of the file list that the list view shows, in the list's order: every row, or
// only the rows of a chosen set of folders (the folder tree's choice).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrix {

class FileList;

class ShownRows {
 public:
  ShownRows() = default;  // nothing shown
  // Every row of a list of count rows; costs nothing per row.
  static ShownRows All(std::size_t count);
  // The rows whose folder index is marked in folders (one flag per folder of the list).
  static ShownRows OfFolders(const FileList& list, const std::vector<char>& folders);

  std::size_t Count() const { return count_; }
  bool ShowsAll() const { return !rows_; }
  // The list row shown at a view row (below Count()).
  std::size_t ListRow(std::size_t shown) const { return rows_ ? (*rows_)[shown] : shown; }
  // The view row that shows a list row; nothing when that row is hidden.
  std::optional<std::size_t> ShownRow(std::size_t listRow) const;

 private:
  std::size_t count_ = 0;
  // Ascending list rows; shared, so a copy costs nothing. Null: every row.
  std::shared_ptr<const std::vector<std::uint32_t>> rows_;
};

}  // namespace tavrix
