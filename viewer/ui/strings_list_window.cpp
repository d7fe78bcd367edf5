/*
 * Lists the string literals found in the viewer's text in a modal, two-column dialog (line and
 * literal) backed by StringRowsModel. Fill scans EditorText with FindStringLiterals and resets the
 * model. A header click sorts the model in place, and a double-click or Enter centres the viewer
 * on the row's line. The context menu copies one literal or all of them, with UpdateActions
 * enabling its entries from the selection. The size is read from settings on the first show and
 * saved each time the dialog closes.
 */
#include "viewer/ui/strings_list_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "settings/ui/window_placement.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

// Converts a UTF-8 std::string to a QString.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Enter on a row jumps like a double-click.
class RowList : public QTreeView {
 public:
  using QTreeView::QTreeView;
  // Receives the current row; when it is not set, Enter goes on to the tree view.
  std::function<void(int)> onEnter;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Acts only on a valid current index, so Enter with no row does the tree view's default.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() && onEnter) {
      onEnter(currentIndex().row());
      return;
    }
    QTreeView::keyPressEvent(event);
  }
};

}  // namespace

StringRowsModel::StringRowsModel(const LanguageTexts& texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts) {}

void StringRowsModel::SetRows(std::vector<StringRow> rows) {
  // A model reset makes views drop their indexes and selection, which matters because the rows are
  // replaced.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void StringRowsModel::SortBy(StringColumn column, bool ascending) {
  // SortStringRows reorders rows_ in place, and any row can move, hence a full reset.
  beginResetModel();
  SortStringRows(rows_, column, ascending);
  endResetModel();
}

int StringRowsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StringRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant StringRowsModel::data(const QModelIndex& index, int role) const {
  // Only the display role is served, and rows past the end give an empty value.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const StringRow& row = rows_[index.row()];
  // Column 0 holds the line number and column 1 the literal text.
  return index.column() == 0 ? QVariant(QString::number(row.line)) : QVariant(Q(row.literal));
}

QVariant StringRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Section 0 is the line column; every other section takes the string column's title.
  return Q(texts_.Get(section == 0 ? "StringsListClm1" : "StringsListClm2"));
}

StringsListWindow::StringsListWindow(ViewerWindow& viewer, const SettingsFile& settings,
                                     const LanguageTexts& texts)
    : QDialog(&viewer), viewer_(viewer), settings_(settings), texts_(texts) {
  setObjectName("TForm11");
  setModal(true);
  setWindowTitle(Q(texts_.Get("StringsListFrm")));
  setMinimumSize(290, 170);

  model_ = new StringRowsModel(texts_, this);
  auto* list = new RowList(this);
  // Enter jumps like a double-click.
  list->onEnter = [this](int row) { JumpToRow(row); };
  list_ = list;
  list_->setObjectName("ListView1");
  list_->setModel(model_);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setTextElideMode(Qt::ElideRight);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsClickable(true);
  // The line column is fixed at 60 px, and FitStringColumn gives the string column the rest.
  list_->header()->resizeSection(0, 60);
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  found_ = new QLabel(this);
  status_->addWidget(found_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(list_, 1);
  layout->addWidget(status_);

  auto* menu = new QMenu(this);
  menu->setObjectName("PopupMenu1");
  copy_ = menu->addAction(Q(texts_.Get("StringsListPm1")), this, [this] { CopySelected(); });
  copy_->setObjectName("Copy1");
  copyAll_ = menu->addAction(Q(texts_.Get("StringsListPm2")), this, [this] { CopyAll(); });
  copyAll_->setObjectName("Copyall1");
  menu->addSeparator();
  refresh_ = menu->addAction(Q(texts_.Get("StringsListPm3")), this, [this] { Fill(); });
  refresh_->setObjectName("Refresh1");
  connect(list_, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& pos) {
    // Refreshes the enabled state before the menu is shown.
    UpdateActions();
    menu->exec(list_->viewport()->mapToGlobal(pos));
  });
  connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { JumpToRow(index.row()); });
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClicked(column); });
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

QString StringsListWindow::FoundText() const { return found_->text(); }

void StringsListWindow::Open() {
  // Fills only when empty, so reopening keeps the earlier list and its order until Refresh.
  if (model_->Rows().empty()) Fill();
  exec();
}

void StringsListWindow::Fill() {
  // The list is disabled during the scan and takes focus again afterwards.
  list_->setEnabled(false);
  model_->SetRows(FindStringLiterals(viewer_.EditorText()));
  // New rows come unsorted, so the next header click sorts ascending.
  sortColumn_ = -1;
  list_->setEnabled(true);
  found_->setText(Q(texts_.Get("StringsListSbt1")) + " " + QString::number(model_->Rows().size()));
  list_->setFocus();
  UpdateActions();
}

int StringsListWindow::SelectedRow() const {
  const QModelIndex index = list_->currentIndex();
  // The current index counts only when its row is also selected; otherwise the result is -1.
  return index.isValid() && list_->selectionModel()->isRowSelected(index.row(), {}) ? index.row() : -1;
}

void StringsListWindow::UpdateActions() {
  const int row = SelectedRow();
  // Copy needs a selected row that CanCopyLiteral accepts; Copy all needs any rows at all.
  copy_->setEnabled(row >= 0 && CanCopyLiteral(model_->Rows()[row]));
  copyAll_->setEnabled(!model_->Rows().empty());
}

void StringsListWindow::CopySelected() {
  const int row = SelectedRow();
  if (row < 0 || !CanCopyLiteral(model_->Rows()[row])) return;
  // Copies LiteralValue of the row, not the text shown in the list.
  QApplication::clipboard()->setText(Q(LiteralValue(model_->Rows()[row])));
}

void StringsListWindow::CopyAll() {
  if (!model_->Rows().empty()) QApplication::clipboard()->setText(Q(CopyAllText(model_->Rows())));
}

void StringsListWindow::HeaderClicked(int column) {
  // Clicking the string column gives ascending, a second click on it gives descending, and then
  // clicking the line column gives ascending again.
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  model_->SortBy(column == 0 ? StringColumn::Line : StringColumn::String, ascending_);
}

void StringsListWindow::JumpToRow(int row) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= static_cast<int>(model_->Rows().size())) return;
  viewer_.CentreOnLine(static_cast<int>(model_->Rows()[row].line));
}

void StringsListWindow::FitStringColumn() {
  // The viewport already leaves room for a shown vertical bar.
  const int width = list_->viewport()->width() - list_->header()->sectionSize(0) - 4;
  list_->header()->resizeSection(1, std::max(20, width));
}

void StringsListWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitStringColumn();
}

void StringsListWindow::showEvent(QShowEvent* event) {
  QSize size = this->size();
  // Only the first show uses the stored size; later shows keep the current size.
  if (!sized_) {
    sized_ = true;
    const StringsListSize stored = LoadStringsListSize(settings_);
    size = QSize(stored.width, stored.height);
  }
  const QRect v = viewer_.frameGeometry();
  // Centred on the viewer and 10 px lower, kept on screen by PlaceInsideScreen.
  PlaceInsideScreen(this, {v.center().x() - size.width() / 2, v.center().y() - size.height() / 2 + 10,
                           size.width(), size.height()});
  QDialog::showEvent(event);
  // Runs after the show, once the viewport has its real width.
  FitStringColumn();
}

void StringsListWindow::done(int result) {
  // The size is saved on every close, and the editor gets focus back only when the viewer is the
  // active window.
  SaveStringsListSize(settings_, {width(), height()});
  if (viewer_.isActiveWindow()) viewer_.Editor()->setFocus();
  QDialog::done(result);
}

}  // namespace tavrix::ui
