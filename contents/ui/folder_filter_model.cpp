/*
 * Sits between the FileListModel and the view and shows every row, or only the rows of chosen
 * folders, through a ShownRows mapping from view rows to list rows. It follows the source's reset
 * bracket and rebuilds the mapping between begin and end, so the view never sees a stale count.
 * Data changes are passed on across all shown rows. Data, headers and sorting are forwarded to the
 * source by list row, while type-ahead searches only the shown rows.
 */
#include "contents/ui/folder_filter_model.h"

#include "contents/file_list.h"
#include "contents/ui/file_list_model.h"

namespace tavrix::ui {

namespace {

// Only ASCII letters compare without regard to case; every other byte must match exactly.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

FolderFilterModel::FolderFilterModel(FileListModel* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), list_(source->List()), shown_(ShownRows::All(list_.Count())) {
  // Pairing the source's reset signals with this model's own keeps the two reset together, and the
  // filter is rebuilt between them on the list's new rows.
  connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  connect(source_, &QAbstractItemModel::modelReset, this, [this] {
    Refilter();
    endResetModel();
  });
  connect(source_, &FileListModel::rowsReplaced, this, &FolderFilterModel::rowsReplaced);
  connect(source_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            // A source row range does not map simply onto shown rows, so the whole height of the
            // changed columns is repainted.
            if (shown_.Count() == 0) return;
            emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()), roles);
          });
  connect(source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void FolderFilterModel::Refilter() {
  // Folder indexes mean nothing to another listing: it is shown whole.
  if (list_.Listing() != listing_) folders_.clear();
  // An empty flag set means every row, which needs no per-row table.
  shown_ = folders_.empty() ? ShownRows::All(list_.Count()) : ShownRows::OfFolders(list_, folders_);
}

void FolderFilterModel::ShowFolders(std::vector<char> folders) {
  beginResetModel();
  folders_ = std::move(folders);
  // Recording the listing ties these flags to the current list, so Refilter drops them once
  // another listing is loaded.
  listing_ = list_.Listing();
  Refilter();
  endResetModel();
  emit rowsReplaced();
}

void FolderFilterModel::ShowAll() {
  // The reset is skipped when every row of the current count is already shown, so a redundant call
  // keeps the view's selection.
  if (folders_.empty() && shown_.ShowsAll() && shown_.Count() == list_.Count()) return;
  ShowFolders({});
}

int FolderFilterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.Count());
}

int FolderFilterModel::columnCount(const QModelIndex& parent) const { return source_->columnCount(parent); }

QVariant FolderFilterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::size_t row = ListRow(index.row());
  // The list can hold fewer rows than the mapping before the reset arrives; such rows read as
  // empty.
  if (row >= list_.Count()) return {};
  return source_->data(source_->index(static_cast<int>(row), index.column()), role);
}

QVariant FolderFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return source_->headerData(section, orientation, role);
}

void FolderFilterModel::sort(int column, Qt::SortOrder order) { source_->sort(column, order); }

QModelIndexList FolderFilterModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                         Qt::MatchFlags flags) const {
  const bool typeAhead = role == Qt::DisplayRole && hits == 1 && start.isValid() &&
                         (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith;
  if (!typeAhead) return QAbstractTableModel::match(start, role, value, hits, flags);
  const std::string text = value.toString().toStdString();
  // The search is bounded by both counts for the same reason, so no row maps past the list.
  const std::size_t rows = std::min(shown_.Count(), list_.Count());
  const auto from = static_cast<std::size_t>(start.row());
  auto found = [&](std::size_t row) {
    const std::size_t entry = ListRow(static_cast<int>(row));
    return entry < list_.Count() && StartsWithNoCase(list_.Caption(entry), text);
  };
  // The search runs from the start row to the end, then wraps to the rows before it when asked.
  // With 10 rows and a start of 7, it tries rows 7 to 9, then 0 to 6.
  for (std::size_t row = from; row < rows; ++row)
    if (found(row)) return {index(static_cast<int>(row), start.column())};
  if (flags.testFlag(Qt::MatchWrap) && from != 0)
    for (std::size_t row = 0; row < std::min(from, rows); ++row)
      if (found(row)) return {index(static_cast<int>(row), start.column())};
  return {};
}

}  // namespace tavrix::ui
