/*
 * Keeps an installer's file listing compactly: every name sits in one shared string, each distinct
 * folder text is stored once and referred to by index, and rows are plain FileEntry records that
 * sorting moves around. Every change reports a Change bit through Notify; between BeginUpdate and
 * the matching EndUpdate the bits are merged and delivered once. Clear starts a new listing, and
 * Add appends rows in listing order. The sorts rely on that order, because a name's offset in the
 * pool doubles as its row's place in the listing.
 */
#include "contents/file_list.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavrix {

namespace {

// Only ASCII letters are folded, so bytes of 128 and above compare exactly.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int Sign(int compareResult) { return compareResult < 0 ? -1 : (compareResult > 0 ? 1 : 0); }

}  // namespace

// An EndUpdate without a BeginUpdate does nothing. pending_ is cleared before the listener runs,
// so the listener may Notify or open a new bracket itself.
void FileList::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_ != 0) {
    const unsigned changes = pending_;
    pending_ = 0;
    if (listener_) listener_(changes);
  }
}

// Inside a bracket the bits accumulate: an Add followed by a sort delivers Rows | Order = 3 once.
void FileList::Notify(unsigned changes) {
  if (updateDepth_ > 0) {
    pending_ |= changes;
  } else if (listener_) {
    listener_(changes);
  }
}

void FileList::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  names_.clear();
  names_.shrink_to_fit();
  folderIndex_.clear();
  folders_.clear();
  // folders_ is now empty, so the cached index must be reset or InternFolder would read past its
  // end.
  lastFolder_ = UINT32_MAX;
  // Tells holders of row or folder indexes that those indexes belong to an older listing.
  ++listing_;
  Notify(Rows);
}

void FileList::Reserve(std::size_t entries, std::size_t nameBytes) {
  entries_.reserve(entries);
  names_.reserve(nameBytes);
}

void FileList::ShrinkToFit() {
  entries_.shrink_to_fit();
  names_.shrink_to_fit();
}

// Returns the folder's index in order of first appearance. The map's keys are views into folders_,
// which stay valid because a deque keeps its elements in place when it grows at the end.
std::uint32_t FileList::InternFolder(std::string_view folder) {
  // Listings group files by folder, so the previous folder is the likely one.
  if (lastFolder_ != UINT32_MAX && folders_[lastFolder_] == folder) return lastFolder_;
  auto found = folderIndex_.find(folder);
  if (found != folderIndex_.end()) return lastFolder_ = found->second;
  const auto index = static_cast<std::uint32_t>(folders_.size());
  folders_.emplace_back(folder);
  folderIndex_.emplace(folders_.back(), index);
  return lastFolder_ = index;
}

bool FileList::Add(std::string_view folder, std::string_view name, std::uint64_t bytes, FileStamp stamp,
                   BundledState bundled, int icon) {
  constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
  // nameOffset and nameLength are 32-bit, so the pool and the row count must both stay within that
  // range.
  if (names_.size() + name.size() > limit || entries_.size() >= limit) return false;
  FileEntry entry;
  entry.bytes = bytes;
  entry.stamp = stamp;
  entry.encryption = static_cast<std::uint8_t>(EncryptionState::Untested);
  entry.bundled = static_cast<std::uint8_t>(bundled);
  entry.folder = InternFolder(folder);
  // Names are appended in call order: adding "a.txt" and then "b.dll" gives offsets 0 and 5.
  entry.nameOffset = static_cast<std::uint32_t>(names_.size());
  entry.nameLength = static_cast<std::uint32_t>(name.size());
  entry.icon = icon;
  names_.append(name);
  entries_.push_back(entry);
  Notify(Rows);
  return true;
}

std::string_view FileList::Name(std::size_t row) const {
  const FileEntry& entry = entries_[row];
  return std::string_view(names_).substr(entry.nameOffset, entry.nameLength);
}

std::string FileList::SizeText(std::size_t row) const {
  return FormatSize(entries_[row].bytes, unit_, decimalSeparator_);
}

std::string FileList::Path(std::size_t row) const {
  std::string_view folder = Caption(row);
  // The top level "\" turns into an empty prefix, so its files yield just their name, while
  // "{app}\bin\" is kept whole.
  if (!folder.empty() && folder.front() == '\\') folder.remove_prefix(1);
  std::string path(folder);
  path.append(Name(row));
  return path;
}

std::string FileList::SubValue(std::size_t row, int index) const {
  switch (index) {
    case 0: return std::string(Name(row));
    case 1: return SizeText(row);
    case 2: return DateText(row);
    case 3: return ByteSizeText(row);
    case 4: return std::string(EncryptionText(entries_[row].Encryption()));
    case 5: return std::string(BundledText(entries_[row].Bundled()));
    default: return {};
  }
}

void FileList::SetEncryption(std::size_t row, EncryptionState state) {
  // An unchanged value sends no notification, so repeated state updates cost no repaint.
  if (entries_[row].Encryption() == state) return;
  entries_[row].encryption = static_cast<std::uint8_t>(state);
  Notify(Values);
}

void FileList::SetBundled(std::size_t row, BundledState state) {
  if (entries_[row].Bundled() == state) return;
  entries_[row].bundled = static_cast<std::uint8_t>(state);
  Notify(Values);
}

void FileList::SetIcon(std::size_t row, int icon) {
  if (entries_[row].icon == icon) return;
  entries_[row].icon = icon;
  Notify(Values);
}

void FileList::SetUnit(SizeUnit unit) {
  unit_ = unit;
  ReformatSizes();
}

void FileList::ReformatSizes() {
  // Size texts are made from the byte counts when a row is shown, so a new unit
  // costs nothing per entry: the view only has to repaint the column.
  if (!entries_.empty()) Notify(Sizes);
}

void FileList::SetDecimalSeparator(char separator) {
  if (separator == decimalSeparator_) return;
  decimalSeparator_ = separator;
  ReformatSizes();
}

// Rows out of range, or no sort column, compare as equal. Unlike SortItems, equal keys are not
// ordered by listing position here, and folders compare by their raw text.
int FileList::CompareItems(std::size_t a, std::size_t b) const {
  if (sortColumn_ < 0 || a >= entries_.size() || b >= entries_.size()) return 0;
  const FileEntry& x = entries_[a];
  const FileEntry& y = entries_[b];
  int result = 0;
  switch (sortColumn_) {
    case ColumnPath: result = Sign(Caption(a).compare(Caption(b))); break;
    case ColumnName: result = Sign(Name(a).compare(Name(b))); break;
    case ColumnSize: result = Sign(x.bytes, y.bytes); break;
    case ColumnDate: result = Sign<std::uint64_t>(x.stamp, y.stamp); break;
    default: return 0;
  }
  // Descending order is the ascending result negated.
  return sortAscending_ ? result : -result;
}

void FileList::SortItems() {
  // Zero or one row needs no sort, and an unknown column leaves the order and the listener
  // untouched.
  if (entries_.size() < 2 || sortColumn_ < 0 || sortColumn_ >= ColumnCount) return;
  const bool ascending = sortAscending_;
  // Equal keys keep listing order in both directions. Names are stored in listing order,
  // so a name's offset is its entry's place in the listing.
  auto ordered = [ascending](auto key) {
    return [ascending, key](const FileEntry& x, const FileEntry& y) {
      const auto kx = key(x);
      const auto ky = key(y);
      if (kx < ky) return ascending;
      if (ky < kx) return !ascending;
      return x.nameOffset < y.nameOffset;
    };
  };
  switch (sortColumn_) {
    case ColumnPath: {
      // Rank the distinct folders once; entries then compare by integer.
      std::vector<std::uint32_t> order(folders_.size());
      std::iota(order.begin(), order.end(), 0u);
      std::sort(order.begin(), order.end(),
                [this](std::uint32_t p, std::uint32_t q) { return folders_[p] < folders_[q]; });
      std::vector<std::uint32_t> rank(folders_.size());
      for (std::uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
      std::sort(entries_.begin(), entries_.end(),
                ordered([&rank](const FileEntry& e) { return rank[e.folder]; }));
      break;
    }
    case ColumnName: {
      const std::string_view names = names_;
      // Names compare by bytes, so letter case counts here, unlike in FindRow.
      std::sort(entries_.begin(), entries_.end(), ordered([names](const FileEntry& e) {
                  return names.substr(e.nameOffset, e.nameLength);
                }));
      break;
    }
    case ColumnSize:
      std::sort(entries_.begin(), entries_.end(), ordered([](const FileEntry& e) { return e.bytes; }));
      break;
    case ColumnDate:
      std::sort(entries_.begin(), entries_.end(),
                ordered([](const FileEntry& e) { return static_cast<std::uint64_t>(e.stamp); }));
      break;
  }
  Notify(Order);
}

void FileList::SortBy(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  // Opens a bracket so the Order bit goes out when this call returns, or merges into a bracket the
  // caller already holds.
  FileListUpdate bracket(*this);
  SortItems();
}

// Tags start at 0, so the first click sets 1 (ascending) and the second sets 0 (descending). An
// invalid column reports the current direction and sorts nothing.
bool FileList::ClickColumn(int column) {
  if (column < 0 || column >= ColumnCount) return sortAscending_;
  int& tag = columnTags_[static_cast<std::size_t>(column)];
  tag = tag == 0 ? 1 : 0;
  SortBy(column, tag == 1);
  return tag == 1;
}

// Matches against the folder caption, not the name, and an empty text matches the first row
// searched. If start is beyond the last row, the first loop finds nothing and the wrap searches
// the whole list.
std::ptrdiff_t FileList::FindRow(std::string_view text, std::size_t start, bool wrap) const {
  const std::size_t count = entries_.size();
  for (std::size_t row = start; row < count; ++row) {
    if (StartsWithIgnoringCase(Caption(row), text)) return static_cast<std::ptrdiff_t>(row);
  }
  if (wrap && start != 0) {
    for (std::size_t row = 0; row < std::min(start, count); ++row) {
      if (StartsWithIgnoringCase(Caption(row), text)) return static_cast<std::ptrdiff_t>(row);
    }
  }
  return -1;
}

// An estimate: capacities rather than sizes, plus an approximate per-node cost for the hash map.
std::size_t FileList::MemoryBytes() const {
  std::size_t bytes = entries_.capacity() * sizeof(FileEntry) + names_.capacity();
  for (const std::string& folder : folders_) bytes += sizeof(std::string) + folder.capacity();
  // Hash nodes: key view, value and bucket pointer, roughly.
  bytes += folderIndex_.size() * (sizeof(std::string_view) + sizeof(std::uint32_t) + 2 * sizeof(void*));
  bytes += folderIndex_.bucket_count() * sizeof(void*);
  return bytes;
}

}  // namespace tavrix
