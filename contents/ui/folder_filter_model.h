// The file list as the view shows it: every row, or only the rows of the folders the folder
// tree chose. Rows keep the list's order; each shown row reads its list row's data.
#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "contents/shown_rows.h"

namespace tavrix {
class FileList;
}

namespace tavrix::ui {

class FileListModel;

class FolderFilterModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  FolderFilterModel(FileListModel* source, QObject* parent = nullptr);

  // Shows only the rows whose folder is marked (one flag per folder of the current listing).
  void ShowFolders(std::vector<char> folders);
  // Shows every row.
  void ShowAll();
  const ShownRows& Shown() const { return shown_; }
  // The list row of a shown row.
  std::size_t ListRow(int row) const { return shown_.ListRow(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Type-ahead of the view among the rows shown: the first whose path begins with the text.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

 signals:
  // The rows shown were replaced (a fill, a sort, another folder): selections are gone.
  void rowsReplaced();

 private:
  // The folder choice again on the list's rows as they are now.
  void Refilter();

  FileListModel* source_;
  const FileList& list_;
  ShownRows shown_;
  std::vector<char> folders_;  // empty: every row
  std::uint64_t listing_ = 0;  // the listing the folder flags belong to
};

}  // namespace tavrix::ui
