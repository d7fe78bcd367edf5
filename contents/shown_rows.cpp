/*
 * Maps the rows shown in the view to list rows. All keeps no table and maps each row to itself,
 * while OfFolders stores the list rows of the chosen folders in ascending order. ShownRow reverses
 * the mapping with a binary search, which relies on that order.
 */
#include "contents/shown_rows.h"

#include <algorithm>

#include "contents/file_list.h"

namespace tavrix {

ShownRows ShownRows::All(std::size_t count) {
  ShownRows shown;
  shown.count_ = count;
  return shown;
}

ShownRows ShownRows::OfFolders(const FileList& list, const std::vector<char>& folders) {
  auto rows = std::make_shared<std::vector<std::uint32_t>>();
  for (std::size_t row = 0; row < list.Count(); ++row) {
    const std::uint32_t folder = list.ItemAt(row).folder;
    // A folder number past the end of the flag vector counts as not chosen.
    if (folder < folders.size() && folders[folder]) rows->push_back(static_cast<std::uint32_t>(row));
  }
  rows->shrink_to_fit();
  ShownRows shown;
  shown.count_ = rows->size();
  shown.rows_ = std::move(rows);
  return shown;
}

std::optional<std::size_t> ShownRows::ShownRow(std::size_t listRow) const {
  if (!rows_) {
    if (listRow < count_) return listRow;
    return std::nullopt;
  }
  auto found = std::lower_bound(rows_->begin(), rows_->end(), listRow);
  // A list row missing from the table is not shown, so ShownRow returns nothing for it.
  if (found == rows_->end() || *found != listRow) return std::nullopt;
  return static_cast<std::size_t>(found - rows_->begin());
}

}  // namespace tavrix
