/*
 * Presents a SearchList as a two-column Qt table. Column 0 shows the name with a file icon and the
 * full path as its tooltip; column 1 shows the centred mark, greyed for non-installers. The model
 * holds a reference to the list, not a copy, so whoever changes the list must tell the model
 * through Reset, RowsAppended or RowsChanged. sort wraps SearchList::Sort in layout-change
 * signals.
 */
#include "search/ui/search_list_model.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QPalette>

#include "settings/colors.h"

namespace tavrix::ui {

SearchListModel::SearchListModel(SearchList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), captions_{"File", "IS"} {
  fileIcon_ = QFileIconProvider().icon(QFileIconProvider::File);
  // Files that are no installers are drawn in the text colour lightened by 65 %.
  const QColor text = QApplication::palette().color(QPalette::Text);
  const Rgb grey = LightenColor({text.red(), text.green(), text.blue()}, 65);
  grey_ = QColor(grey.r, grey.g, grey.b);
}

int SearchListModel::rowCount(const QModelIndex& parent) const {
  // In Qt's table convention, a valid parent has no child rows.
  return parent.isValid() ? 0 : static_cast<int>(list_.Items().size());
}

int SearchListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SearchListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.Items().size()) return {};
  const SearchItem& item = list_.Items()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(index.column() == 0 ? item.name : item.mark);
    case Qt::ToolTipRole:
      return QString::fromStdString(item.FullPath());
    case Qt::DecorationRole:
      return index.column() == 0 ? QVariant(fileIcon_) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == 1 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      // The comparison is of string contents, so any item marked as not an installer is drawn
      // grey.
      return item.mark == kMarkNotInstaller ? QVariant(grey_) : QVariant();
    default:
      return {};
  }
}

QVariant SearchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display captions for sections 0 and 1 are given.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1) return {};
  return captions_[section];
}

void SearchListModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged();
  list_.Sort(column, order == Qt::DescendingOrder);
  emit layoutChanged();
}

void SearchListModel::SetCaptions(const QString& file, const QString& mark) {
  captions_[0] = file;
  captions_[1] = mark;
  emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void SearchListModel::Reset() {
  beginResetModel();
  endResetModel();
}

void SearchListModel::RowsAppended(std::size_t before) {
  const std::size_t now = list_.Items().size();
  if (now <= before) return;
  // Takes the item count from before the append. For example, with before 3 and now 5, rows 3 and
  // 4 are announced.
  beginInsertRows({}, static_cast<int>(before), static_cast<int>(now - 1));
  endInsertRows();
}

void SearchListModel::RowsChanged(std::size_t first, std::size_t last) {
  // Signals both columns of rows first through last.
  emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), 1));
}

}  // namespace tavrix::ui
