// The installer search's list as a table model: file with icon, and the mark.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>

#include "search/search_list.h"

namespace tavrix::ui {

class SearchListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  SearchListModel(SearchList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  void SetCaptions(const QString& file, const QString& mark);
  // The rows after the list was cleared or reordered.
  void Reset();
  // The rows added after the first `before` ones.
  void RowsAppended(std::size_t before);
  void RowChanged(std::size_t row) { RowsChanged(row, row); }
  void RowsChanged(std::size_t first, std::size_t last);

 private:
  SearchList& list_;
  QString captions_[2];
  QIcon fileIcon_;
  QColor grey_;
};

}  // namespace tavrix::ui
