/*
 * Ties the folder tree view to the file list. The constructor sets up the view and restores the
 * View menu's tree and subfolder choices from the settings. Every change of the tree's current
 * node, of those choices or of its visibility goes through ApplyChoice, which has the filter model
 * show either every file or the folder mask of the chosen node. A new listing clears the tree
 * until Rebuild fills it and chooses the root again. GoUp and HandleKey move the choice to the
 * parent node.
 */
#include "app/ui/folder_tree_commands.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTreeView>

#include "app/ui/main_menus.h"
#include "app/ui/window_services.h"
#include "contents/file_list.h"
#include "contents/ui/file_list_model.h"
#include "contents/ui/folder_filter_model.h"
#include "contents/ui/folder_tree_model.h"
#include "settings/main_settings.h"

namespace tavrix::ui {

FolderTreeCommands::FolderTreeCommands(WindowServices& services, QTreeView* tree, FolderTreeModel* model,
                                       FileListModel* files, FolderFilterModel* filter)
    : s_(services), tree_(tree), model_(model), filter_(filter) {
  tree_->setModel(model_);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(FolderTreeModel::ColumnFolder, QHeaderView::Stretch);
  // Widths from the font, not from the contents: measuring thousands of folders as one
  // opens would cost more than the folder switch itself.
  const QFontMetrics metrics = tree_->fontMetrics();
  // Each of the two number columns is as wide as a sample text in the view's font plus a fixed
  // amount: seven digits for the file count, a size text for the bytes.
  tree_->header()->resizeSection(FolderTreeModel::ColumnFiles, metrics.horizontalAdvance(QStringLiteral("0000000")) + 12);
  tree_->header()->resizeSection(FolderTreeModel::ColumnBytes, metrics.horizontalAdvance(QStringLiteral("0000.00 MB")) + 12);
  // Every change of the current node, whether by mouse, by key or by Choose, refilters the list.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ApplyChoice(); });

  // A new listing replaces the folders: the tree goes until the listing is done.
  connect(files, &FileListModel::rowsReplaced, this, [this] {
    // The model is cleared only when the list's listing differs from the one it was built for;
    // Rebuild fills it again.
    if (s_.open.list.Listing() != model_->Listing()) model_->Clear();
  });
  // A new unit or language: the sizes and captions again.
  connect(files, &QAbstractItemModel::headerDataChanged, model_, [this] { model_->Refresh(); });

  MainMenus& m = s_.menus;
  m.folderTree->setChecked(s_.settings.MainFolderTree);
  m.includeSubfolders->setChecked(s_.settings.MainFolderTreeSubfolders);
  model_->SetWithSubfolders(s_.settings.MainFolderTreeSubfolders);
  tree_->setVisible(s_.settings.MainFolderTree);
  connect(m.folderTree, &QAction::toggled, this, &FolderTreeCommands::ShowTree);
  connect(m.includeSubfolders, &QAction::toggled, this, &FolderTreeCommands::IncludeSubfolders);
}

void FolderTreeCommands::Rebuild() {
  model_->Rebuild();
  // With no folders the filter shows every file, and nothing is expanded or chosen.
  if (model_->Tree().Empty()) {
    filter_->ShowAll();
    return;
  }
  const QModelIndex root = model_->IndexOf(FolderTree::kRoot);
  tree_->expand(root);
  tree_->setCurrentIndex(root);
  ApplyChoice();
}

void FolderTreeCommands::ShowTree(bool shown) {
  s_.settings.MainFolderTree = shown;
  tree_->setVisible(shown);
  // Hiding the tree while it has the focus hands the focus to the list, if the list is enabled, so
  // the focus does not stay on a hidden widget.
  if (!shown && tree_->hasFocus() && s_.list->isEnabled()) s_.list->setFocus();
  ApplyChoice();
}

void FolderTreeCommands::IncludeSubfolders(bool on) {
  s_.settings.MainFolderTreeSubfolders = on;
  model_->SetWithSubfolders(on);
  ApplyChoice();
}

void FolderTreeCommands::Choose(std::size_t node) {
  const QModelIndex index = model_->IndexOf(node);
  if (!index.isValid()) return;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
}

bool FolderTreeCommands::GoUp() {
  const std::size_t node = model_->NodeOf(tree_->currentIndex());
  // A current index that maps to no node has no parent to go to, and neither does the root or a
  // hidden tree.
  if (tree_->isHidden() || node >= model_->Tree().NodeCount() || node == FolderTree::kRoot) return false;
  Choose(model_->Tree().Node(node).parent);
  return true;
}

bool FolderTreeCommands::HandleKey(const QKeyEvent& key, const QWidget* focus) {
  if (focus != tree_ && focus != s_.list) return false;
  if (!s_.list->isEnabled() || tree_->isHidden()) return false;
  // The keypad flag is dropped so that Alt+Up from the keypad counts as well.
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  const bool up = (key.key() == Qt::Key_Backspace && mods == Qt::NoModifier) ||
                  (key.key() == Qt::Key_Up && mods == Qt::AltModifier);
  return up && GoUp();
}

void FolderTreeCommands::SetEnabled(bool enabled) { tree_->setEnabled(enabled); }

void FolderTreeCommands::ApplyChoice() {
  const std::size_t node = model_->NodeOf(tree_->currentIndex());
  // The root stands for all files, so choosing it shows everything, just as a hidden tree or a
  // missing node does.
  if (tree_->isHidden() || node >= model_->Tree().NodeCount() || node == FolderTree::kRoot) {
    filter_->ShowAll();
    return;
  }
  filter_->ShowFolders(model_->Tree().FolderMask(node, s_.settings.MainFolderTreeSubfolders));
}

}  // namespace tavrix::ui
