/*
 * Keeps a SelectionModel in step with the table view's selection and lets commands set a selection
 * of their own. Changes in the view come in through TakeFromView as half-open row ranges. A
 * command's selection goes out through Edit and then Show. Model, First, Rows and Edit call
 * FollowRows first, so the model always matches the rows the filter model shows, and showing_
 * keeps Show from reading its own changes back.
 */
#include "app/ui/list_selection.h"

#include <QItemSelection>
#include <QTableView>

#include "contents/file_list.h"
#include "contents/ui/folder_filter_model.h"

namespace tavrix::ui {

ListSelection::ListSelection(QTableView* view, FolderFilterModel* model, const FileList& files)
    : view_(view), model_(model), files_(files) {
  // Every selection change in the view ends in changed, whether the user or Show made it.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    TakeFromView();
    emit changed();
  });
  // The shown rows are now different ones, so the model is rebuilt for them before the view's
  // ranges are read in.
  connect(model_, &FolderFilterModel::rowsReplaced, this, [this] {
    selection_.Reset(files_, model_->Shown());
    TakeFromView();
    emit changed();
  });
}

void ListSelection::FollowRows() {
  // Only a change in the number of shown rows rebuilds the model here; after a rebuild the view's
  // current ranges are read in again.
  if (selection_.RowCount() == model_->Shown().Count()) return;
  selection_.Reset(files_, model_->Shown());
  TakeFromView();
}

const SelectionModel& ListSelection::Model() {
  FollowRows();
  return selection_;
}

std::optional<std::size_t> ListSelection::First() {
  const auto first = Model().First();
  if (!first) return std::nullopt;
  return selection_.ListRow(*first);
}

std::vector<std::size_t> ListSelection::Rows() {
  std::vector<std::size_t> rows;
  rows.reserve(Model().Count());
  // The ranges are walked in order and each shown row is mapped to its list row: ranges {2, 4} and
  // {7, 8} give the list rows of shown rows 2, 3 and 7.
  for (const RowRange& range : selection_.Ranges())
    for (std::size_t row = range.begin; row < range.end; ++row) rows.push_back(selection_.ListRow(row));
  return rows;
}

SelectionModel& ListSelection::Edit() {
  FollowRows();
  return selection_;
}

void ListSelection::TakeFromView() {
  // While Show runs, clearSelection reports an empty selection, and reading that in would wipe out
  // selection_.
  if (showing_) return;
  const QItemSelection view = view_->selectionModel()->selection();
  std::vector<RowRange> ranges;
  ranges.reserve(static_cast<std::size_t>(view.size()));
  // selection() hands out valid ranges only; each validity test would ask both corners
  // for their parents.
  for (const QItemSelectionRange& range : view) {
    // Qt's bottom row is inclusive, so top 3 and bottom 5 become the range {3, 6}.
    if (range.top() >= 0 && range.bottom() >= range.top())
      ranges.push_back({static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()) + 1});
  }
  selection_.Assign(std::move(ranges));
}

// The view is cleared first: Qt compares a replaced selection range by range with the new
// one, which costs old times new ranges.
void ListSelection::Show() {
  QItemSelection view;
  view.reserve(static_cast<qsizetype>(selection_.Ranges().size()));
  for (const RowRange& range : selection_.Ranges()) {
    // end is exclusive, so {3, 6} becomes rows 3 to 5, spanning every column.
    view.append(QItemSelectionRange(model_->index(static_cast<int>(range.begin), 0),
                                    model_->index(static_cast<int>(range.end) - 1, ColumnCount - 1)));
  }
  showing_ = true;
  view_->selectionModel()->clearSelection();
  view_->selectionModel()->select(view, QItemSelectionModel::Select);
  showing_ = false;
  emit changed();
}

void ListSelection::SelectOnly(std::size_t row) {
  const QModelIndex index = view_->model()->index(static_cast<int>(row), 0);
  // ClearAndSelect with Rows selects the whole row alone and makes it current.
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
}

// The view's selectionChanged then empties selection_ through TakeFromView.
void ListSelection::Clear() { view_->clearSelection(); }

}  // namespace tavrix::ui
