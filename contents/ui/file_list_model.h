// The file list as a Qt table model: the view asks the core collection for each row it paints.
#pragma once
#include <QAbstractTableModel>
#include <QStringList>

#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "contents/ui/file_type_icons.h"

class QTableView;

namespace tavrix::ui {

class FileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Roles the row painter reads besides the display texts.
  enum Role { EncryptionRole = Qt::UserRole + 1, BundledRole, ByteSizeRole };

  FileListModel(FileList& list, const TypeIconIndex& icons, QObject* parent = nullptr);
  ~FileListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Type-ahead of the view: the first row whose path begins with the typed text.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

  FileList& List() { return list_; }
  int IconFetchCount() const { return icons_.FetchCount(); }
  // Base captions Path, Name, Size, Date; the Size caption gets the unit's suffix.
  void SetColumnCaptions(const QStringList& captions);
  void SetUnit(SizeUnit unit);
  // Dates as listed ("yyyy.mm.dd hh:mm"), or in the locale's short date and time format.
  void SetLocaleDates(bool on);
  bool LocaleDates() const { return localeDates_; }

 public slots:
  // A click on a column header: sorts by it in that column's next direction.
  void ClickColumn(int column);

 signals:
  void sortIndicatorChanged(int column, Qt::SortOrder order);
  // The rows were re-ordered or replaced: selections are gone.
  void rowsReplaced();

 private:
  void OnListChanged(unsigned changes);
  QString DateText(std::size_t row) const;

  FileList& list_;
  const TypeIconIndex& typeIndex_;
  mutable FileTypeIcons icons_;
  QStringList captions_{"Path", "Name", "Size", "Date"};
  int shownRows_ = 0;
  bool localeDates_ = false;  // what the view was last told; rows beyond the list read as empty
};

// Puts the model into a table view the way the main list works: whole rows, several
// selected, no editing, fixed row height, sorting through the model on header clicks.
// The view shows shown when given (a filter on top of the model), else the model itself.
void AttachFileListView(QTableView* view, FileListModel* model, QAbstractItemModel* shown = nullptr);

}  // namespace tavrix::ui
