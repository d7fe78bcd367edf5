// The file list model: the sortable collection of FileEntry behind the main list view.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "contents/file_entry.h"
#include "contents/format_size.h"

namespace tavrix {

// Columns of the list view; further sub-values (byte size, states) are hidden.
enum FileColumn : int { ColumnPath = 0, ColumnName = 1, ColumnSize = 2, ColumnDate = 3, ColumnCount = 4 };

class FileList {
 public:
  // What changed since the view was last told; delivered once when the outermost
  // update bracket closes, or at once outside a bracket.
  enum Change : unsigned { Rows = 1, Order = 2, Values = 4, Sizes = 8 };
  using Listener = std::function<void(unsigned changes)>;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();

  // Filling. Clear keeps the sort state, the unit and the column directions:
  // a new listing arrives in listing order until a header is clicked again.
  void Clear();
  void Reserve(std::size_t entries, std::size_t nameBytes);
  void ShrinkToFit();
  // Adds one file; false (and nothing added) only when the name pool is full.
  bool Add(std::string_view folder, std::string_view name, std::uint64_t bytes, FileStamp stamp,
           BundledState bundled, int icon);

  std::size_t Count() const { return entries_.size(); }
  // Counts the clears: rows and folder indexes of one listing keep their meaning
  // (a sort moves rows, never folders) until it changes.
  std::uint64_t Listing() const { return listing_; }
  const FileEntry& ItemAt(std::size_t row) const { return entries_[row]; }

  // The row's texts as the columns and the other parts of the program read them.
  std::string_view Caption(std::size_t row) const { return folders_[entries_[row].folder]; }
  std::string_view Name(std::size_t row) const;
  std::string SizeText(std::size_t row) const;  // in the current unit
  std::string DateText(std::size_t row) const { return FormatFileStamp(entries_[row].stamp); }
  std::string ByteSizeText(std::size_t row) const { return std::to_string(entries_[row].bytes); }
  std::uint64_t Bytes(std::size_t row) const { return entries_[row].bytes; }
  // Folder and name without the leading backslash of the top level: the path a list file holds.
  std::string Path(std::size_t row) const;
  // Sub-values 0..5: name, size text, date, byte size, encryption state, bundled state.
  std::string SubValue(std::size_t row, int index) const;

  void SetEncryption(std::size_t row, EncryptionState state);
  void SetBundled(std::size_t row, BundledState state);
  void SetIcon(std::size_t row, int icon);

  // Distinct folders in order of first appearance.
  std::size_t FolderCount() const { return folders_.size(); }
  std::string_view Folder(std::size_t index) const { return folders_[index]; }

  // Size unit of the Size column.
  SizeUnit Unit() const { return unit_; }
  void SetUnit(SizeUnit unit);
  void ReformatSizes();
  void SetDecimalSeparator(char separator);
  char DecimalSeparator() const { return decimalSeparator_; }

  // Sorting. CompareItems gives <0, 0, >0 under the current sort column and direction.
  int CompareItems(std::size_t a, std::size_t b) const;
  void SortItems();
  void SortBy(int column, bool ascending);
  // A click on a column header: each column flips its own direction, first click ascending.
  // Returns the direction used (true = ascending).
  bool ClickColumn(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

  // Type-ahead: first row from start whose caption begins with text, letter case ignored;
  // wraps to the top once when allowed. -1 when none.
  std::ptrdiff_t FindRow(std::string_view text, std::size_t start, bool wrap) const;

  // Memory held for the entries and their texts, for measurements.
  std::size_t MemoryBytes() const;

 private:
  std::uint32_t InternFolder(std::string_view folder);
  void Notify(unsigned changes);

  std::vector<FileEntry> entries_;
  std::string names_;                 // all names back to back
  std::deque<std::string> folders_;   // stable addresses for the index below
  std::unordered_map<std::string_view, std::uint32_t> folderIndex_;
  std::uint32_t lastFolder_ = UINT32_MAX;
  std::uint64_t listing_ = 0;

  SizeUnit unit_ = SizeUnit::Mixed;
  char decimalSeparator_ = '.';
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  std::array<int, ColumnCount> columnTags_{};

  Listener listener_;
  int updateDepth_ = 0;
  unsigned pending_ = 0;
};

// RAII form of the update bracket.
class FileListUpdate {
 public:
  explicit FileListUpdate(FileList& list) : list_(list) { list_.BeginUpdate(); }
  ~FileListUpdate() { list_.EndUpdate(); }
  FileListUpdate(const FileListUpdate&) = delete;
  FileListUpdate& operator=(const FileListUpdate&) = delete;

 private:
  FileList& list_;
};

}  // namespace tavrix
