/*
 * Presents the FolderTree built from the file list as a Qt tree with folder, file-count and size
 * columns. Each index carries its node number as its internal id, so index() and parent() only
 * look nodes up in the tree, and the root node is the single top-level row. Rebuild replaces the
 * tree inside a model reset and records which listing it came from. Refresh repaints every node's
 * texts in place, which SetWithSubfolders relies on.
 */
#include "contents/ui/folder_tree_model.h"

#include "contents/file_list.h"
#include "contents/format_size.h"
#include "settings/language_texts.h"

namespace tavrix::ui {

FolderTreeModel::FolderTreeModel(const FileList& list, const LanguageTexts& texts, QObject* parent)
    : QAbstractItemModel(parent), list_(list), texts_(texts) {}

void FolderTreeModel::Rebuild() {
  beginResetModel();
  // An empty list gives an empty tree, so the view shows no root at all.
  if (list_.Count() == 0) {
    tree_.Clear();
  } else {
    tree_.Build(list_);
  }
  listing_ = list_.Listing();
  endResetModel();
}

void FolderTreeModel::Clear() {
  // An already empty tree needs no reset.
  if (tree_.Empty()) return;
  beginResetModel();
  tree_.Clear();
  endResetModel();
}

void FolderTreeModel::SetWithSubfolders(bool on) {
  if (withSubfolders_ == on) return;
  withSubfolders_ = on;
  Refresh();
}

void FolderTreeModel::Refresh() {
  emit headerDataChanged(Qt::Horizontal, 0, ColumnTotal - 1);
  if (tree_.Empty()) return;
  // Every node's texts: a reset would lose the expanded folders and the current one.
  std::vector<QModelIndex> pending{index(0, 0)};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    const int rows = rowCount(parent);
    if (rows == 0) continue;
    emit dataChanged(index(0, 0, parent), index(rows - 1, ColumnTotal - 1, parent));
    for (int row = 0; row < rows; ++row) pending.push_back(index(row, 0, parent));
  }
  emit dataChanged(index(0, 0), index(0, ColumnTotal - 1));
}

std::size_t FolderTreeModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return FolderNode::kNone;
  return static_cast<std::size_t>(index.internalId());
}

QModelIndex FolderTreeModel::IndexOf(std::size_t node) const {
  if (node >= tree_.NodeCount()) return {};
  // The row stored in the node must be its position among its parent's children, matching what
  // index() creates.
  return createIndex(static_cast<int>(tree_.Node(node).row), 0, static_cast<quintptr>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= ColumnTotal || tree_.Empty()) return {};
  // The top level holds only row 0, which is the root node; any other top-level row is invalid.
  if (!parent.isValid()) return row == 0 ? createIndex(0, column, quintptr{FolderTree::kRoot}) : QModelIndex();
  const FolderNode& node = tree_.Node(NodeOf(parent));
  if (static_cast<std::size_t>(row) >= node.children.size()) return {};
  // The child's node number becomes the internal id, which NodeOf reads back.
  return createIndex(row, column, static_cast<quintptr>(node.children[static_cast<std::size_t>(row)]));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  const std::size_t node = NodeOf(child);
  if (node >= tree_.NodeCount()) return {};
  return IndexOf(tree_.Node(node).parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (tree_.Empty()) return 0;
  if (!parent.isValid()) return 1;
  // Only column 0 has children.
  if (parent.column() != 0) return 0;
  return static_cast<int>(tree_.Node(NodeOf(parent)).children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return ColumnTotal; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  const std::size_t node = NodeOf(index);
  if (node >= tree_.NodeCount()) return {};
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>((index.column() == ColumnFolder ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case ColumnFolder: {
      const QString caption = QString::fromStdString(FolderCaption(tree_, node, texts_));
      // The tooltip shows the folder's full path, except for the root, which keeps its caption.
      if (role == Qt::ToolTipRole && node != FolderTree::kRoot)
        return QString::fromStdString(tree_.Node(node).path);
      return caption;
    }
    // withSubfolders_ chooses whether counts and sizes include the folders below this one.
    case ColumnFiles: return QString::number(tree_.Files(node, withSubfolders_));
    case ColumnBytes:
      return QString::fromStdString(FormatSize(tree_.Bytes(node, withSubfolders_), list_.Unit(), list_.DecimalSeparator()));
  }
  return {};
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractItemModel::headerData(section, orientation, role);
  switch (section) {
    case ColumnFolder: return QString::fromStdString(texts_.Get("MainTree19"));
    case ColumnFiles: return QString::fromStdString(texts_.Get("MainTree20"));
    // The size header gets the list's unit suffix, as the Size column of the file list does.
    case ColumnBytes: return QString::fromStdString(texts_.Get("MainClm3")) + QString::fromLatin1(SizeColumnSuffix(list_.Unit()));
  }
  return {};
}

}  // namespace tavrix::ui
