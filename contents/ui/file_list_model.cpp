/*
 * Serves the FileList to Qt views as a four-column table and turns the list's change notices into
 * model signals. The model keeps no row data: each data() call reads the row from the list, and
 * icons come through the type index's extensions and the FileTypeIcons cache. shownRows_ is the
 * row count the view was last given, and it changes only inside a model reset, which OnListChanged
 * performs for new rows or a new order. Header clicks go through ClickColumn to the list's sort,
 * and the direction comes back to the header as sortIndicatorChanged; AttachFileListView connects
 * both.
 */
#include "contents/ui/file_list_model.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include "contents/format_size.h"

namespace tavrix::ui {

namespace {

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Path and Name left, Size right, Date centred.
QVariant ColumnAlignment(int column) {
  // The table is indexed by column, so its entries must keep the column order. A column out of
  // range gets no alignment, and the view then uses its default.
  static constexpr Qt::Alignment kAlignments[ColumnCount] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                                             Qt::AlignHCenter};
  if (column < 0 || column >= ColumnCount) return {};
  return static_cast<int>(kAlignments[column] | Qt::AlignVCenter);
}

// The listed stamp yyyymmddhhmm as a date and time; invalid for a date no calendar has.
QDateTime StampTime(FileStamp stamp) {
  // part takes the lowest digits off stamp, which it captures by reference, so each call continues
  // where the last stopped. For the stamp 102030405 the calls give minute 5, hour 4, day 3, month
  // 2 and year 1.
  const auto part = [&stamp](int digits) {
    int value = 0;
    for (int scale = 1; digits-- > 0; scale *= 10, stamp /= 10) value += int(stamp % 10) * scale;
    return value;
  };
  const int minute = part(2), hour = part(2), day = part(2), month = part(2), year = part(4);
  return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

}  // namespace

// The list's own text is used when locale dates are off, or when the stamp is no real calendar
// date, such as a month of 13.
QString FileListModel::DateText(std::size_t row) const {
  if (localeDates_) {
    const QDateTime time = StampTime(list_.ItemAt(row).stamp);
    if (time.isValid()) return QLocale().toString(time, QLocale::ShortFormat);
  }
  return QString::fromStdString(list_.DateText(row));
}

FileListModel::FileListModel(FileList& list, const TypeIconIndex& icons, QObject* parent)
    : QAbstractTableModel(parent), list_(list), typeIndex_(icons), shownRows_(static_cast<int>(list.Count())) {
  // The listener captures this, so the destructor clears it before the model goes away.
  list_.SetListener([this](unsigned changes) { OnListChanged(changes); });
}

FileListModel::~FileListModel() { list_.SetListener({}); }

int FileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  // While the list is refilled inside an update bracket the view may still paint rows
  // it was told about earlier; those read as empty.
  if (!index.isValid() || index.row() >= static_cast<int>(list_.Count())) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case ColumnPath: return FromView(list_.Caption(row));
        case ColumnName: return FromView(list_.Name(row));
        case ColumnSize: return QString::fromStdString(list_.SizeText(row));
        case ColumnDate: return DateText(row);
      }
      return {};
    case Qt::DecorationRole: {
      if (index.column() != ColumnPath) return {};
      // The entry stores a number from the TypeIconIndex. A number outside the current extensions
      // gives no icon, so the extensions vector is never read out of range.
      const int icon = list_.ItemAt(row).icon;
      const auto& extensions = typeIndex_.Extensions();
      if (icon < 0 || icon >= static_cast<int>(extensions.size())) return {};
      // icons_ is mutable because its cache fills here, inside a const call.
      return icons_.IconFor(extensions[static_cast<std::size_t>(icon)]);
    }
    case Qt::TextAlignmentRole: return ColumnAlignment(index.column());
    case EncryptionRole: return static_cast<int>(list_.ItemAt(row).Encryption());
    case BundledRole: return static_cast<int>(list_.ItemAt(row).Bundled());
    case ByteSizeRole: return QVariant::fromValue<qulonglong>(list_.Bytes(row));
  }
  return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) {
    QString caption = captions_.value(section);
    // The Size caption is rebuilt on every call, so SetUnit only has to announce that the header
    // changed.
    if (section == ColumnSize) caption += QString::fromLatin1(SizeColumnSuffix(list_.Unit()));
    return caption;
  }
  if (role == Qt::TextAlignmentRole) return ColumnAlignment(section);
  return {};
}

void FileListModel::sort(int column, Qt::SortOrder order) { list_.SortBy(column, order == Qt::AscendingOrder); }

void FileListModel::ClickColumn(int column) {
  // The list picks this column's next direction and returns it. The signal lets the header show
  // that direction, since the view's own sorting is off.
  const bool ascending = list_.ClickColumn(column);
  emit sortIndicatorChanged(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QModelIndexList FileListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                     Qt::MatchFlags flags) const {
  // Only the view's single-hit starts-with search from a real row is answered through the list.
  // Any other search uses Qt's generic scan.
  const bool typeAhead = role == Qt::DisplayRole && hits == 1 && start.isValid() &&
                         (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith;
  if (!typeAhead) return QAbstractTableModel::match(start, role, value, hits, flags);
  const std::string text = value.toString().toStdString();
  const auto found = list_.FindRow(text, static_cast<std::size_t>(start.row()), flags.testFlag(Qt::MatchWrap));
  // FindRow works on list rows. A negative miss, or a row beyond the count the view was last
  // given, gives no match.
  if (found < 0 || found >= shownRows_) return {};
  return {index(static_cast<int>(found), start.column())};
}

void FileListModel::SetColumnCaptions(const QStringList& captions) {
  // Extra captions are ignored and missing ones keep their previous text. All columns are still
  // announced as changed.
  for (int i = 0; i < ColumnCount && i < captions.size(); ++i) captions_[i] = captions[i];
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void FileListModel::SetUnit(SizeUnit unit) {
  list_.SetUnit(unit);
  emit headerDataChanged(Qt::Horizontal, ColumnSize, ColumnSize);
}

void FileListModel::SetLocaleDates(bool on) {
  if (on == localeDates_) return;
  localeDates_ = on;
  // Only the Date column's display text depends on this setting, so only that column is repainted.
  // With no rows there is no valid range to send.
  if (shownRows_ > 0) emit dataChanged(index(0, ColumnDate), index(shownRows_ - 1, ColumnDate), {Qt::DisplayRole});
}

void FileListModel::OnListChanged(unsigned changes) {
  // A new set of rows or a new order invalidates every index and selection. The model therefore
  // resets, takes the new count and signals rowsReplaced. Changes to values or sizes keep the rows
  // and only repaint.
  if (changes & (FileList::Rows | FileList::Order)) {
    beginResetModel();
    shownRows_ = static_cast<int>(list_.Count());
    endResetModel();
    emit rowsReplaced();
    return;
  }
  if (shownRows_ == 0) return;
  // Values repaints every cell, while Sizes repaints only the Size column. An empty view has no
  // range to report.
  if (changes & FileList::Values) {
    emit dataChanged(index(0, 0), index(shownRows_ - 1, ColumnCount - 1));
  } else if (changes & FileList::Sizes) {
    emit dataChanged(index(0, ColumnSize), index(shownRows_ - 1, ColumnSize), {Qt::DisplayRole});
  }
}

void AttachFileListView(QTableView* view, FileListModel* model, QAbstractItemModel* shown) {
  view->setModel(shown ? shown : model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->setSortingEnabled(false);  // each column keeps its own direction: the model decides
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of the font height plus 6 pixels, so a row's height never depends on
  // its content.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(false);
  header->setStretchLastSection(false);
  // The Name column takes whatever width the others leave, so the list fills the window;
  // the others keep the widths the user gives them.
  header->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
  // Header clicks reach the underlying model even when a filter is shown, because sorting happens
  // in the list. The indicator is turned on only once the model reports a direction.
  QObject::connect(header, &QHeaderView::sectionClicked, model, &FileListModel::ClickColumn);
  QObject::connect(model, &FileListModel::sortIndicatorChanged, header, [header](int column, Qt::SortOrder order) {
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
  });
}

}  // namespace tavrix::ui
