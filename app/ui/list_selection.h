// The file list's selection: the one place the window's commands read which rows are
// selected and set a selection of their own. The view's ranges are taken over as the user
// selects; a selection made here is handed to the view. Its rows are the rows the view
// shows (the folder tree may show one folder only); Rows() gives the entries' list rows.
#pragma once
#include <QObject>
#include <cstddef>
#include <optional>
#include <vector>

#include "contents/selection_model.h"

class QTableView;

namespace tavrix {
class FileList;
}

namespace tavrix::ui {

class FolderFilterModel;

class ListSelection : public QObject {
  Q_OBJECT
 public:
  ListSelection(QTableView* view, FolderFilterModel* model, const FileList& files);

  // The selection as it stands (for the logic that reads it).
  const SelectionModel& Model();
  std::size_t Count() { return Model().Count(); }
  // The list row of the first selected entry.
  std::optional<std::size_t> First();
  // The list rows of the selected entries, ascending (a folder's rows keep the list's order).
  std::vector<std::size_t> Rows();

  // A selection made by a command: changed through Edit, then handed to the view by Show.
  SelectionModel& Edit();
  void Show();
  // Only row, made the view's current row and scrolled to.
  void SelectOnly(std::size_t row);
  void Clear();

  // Selection mode: clicks toggle rows as with Ctrl (the window carries the clicks out).
  bool ModeOn() const { return modeOn_; }
  void SetModeOn(bool on) { modeOn_ = on; }

 signals:
  // The selection changed, by the user or by a command.
  void changed();

 private:
  // The view's ranges into the model, counted from the ranges. (The view's selectedRows()
  // tests every selected row against every range: minutes for a large list selected by type.)
  void TakeFromView();
  // The model follows the rows shown: after a fill, a sort or a folder choice they are others.
  void FollowRows();

  QTableView* view_;
  FolderFilterModel* model_;
  const FileList& files_;
  SelectionModel selection_;
  bool showing_ = false;
  bool modeOn_ = false;
};

}  // namespace tavrix::ui
