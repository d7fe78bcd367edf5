// The folder tree beside the file list as a Qt item model: one root "All files", the
// installer's top folders below it, each node with its file count and size.
#pragma once
#include <QAbstractItemModel>
#include <cstdint>

#include "contents/folder_tree.h"

namespace tavrix {
class FileList;
class LanguageTexts;
}

namespace tavrix::ui {

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Column { ColumnFolder = 0, ColumnFiles = 1, ColumnBytes = 2, ColumnTotal = 3 };

  FolderTreeModel(const FileList& list, const LanguageTexts& texts, QObject* parent = nullptr);

  // The tree of the list as it stands; a list without entries gives an empty tree.
  void Rebuild();
  void Clear();
  // The listing the tree was built from (the list's Listing()); it means nothing when empty.
  std::uint64_t Listing() const { return listing_; }
  // The counts follow whether a choice includes the folders below it.
  void SetWithSubfolders(bool on);
  // The texts, the size unit or the decimal separator changed.
  void Refresh();

  const FolderTree& Tree() const { return tree_; }
  std::size_t NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(std::size_t node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const FileList& list_;
  const LanguageTexts& texts_;
  FolderTree tree_;
  std::uint64_t listing_ = 0;
  bool withSubfolders_ = true;
};

}  // namespace tavrix::ui
