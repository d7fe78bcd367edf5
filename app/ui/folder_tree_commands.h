// The folder tree beside the file list: shown or hidden from the View menu (F9), rebuilt
// after each listing, and the folder chosen in it filters the list, with or without the
// folders below it. Backspace and Alt+Up go to the parent folder.
#pragma once
#include <QObject>
#include <cstddef>

class QKeyEvent;
class QTreeView;
class QWidget;

namespace tavrix::ui {

class FileListModel;
class FolderFilterModel;
class FolderTreeModel;
struct WindowServices;

class FolderTreeCommands : public QObject {
  Q_OBJECT
 public:
  FolderTreeCommands(WindowServices& services, QTreeView* tree, FolderTreeModel* model, FileListModel* files,
                     FolderFilterModel* filter);

  // After a listing: the tree of the list as it stands, with "All files" chosen.
  void Rebuild();
  // The View menu's items.
  void ShowTree(bool shown);
  void IncludeSubfolders(bool on);
  // Chooses a node of the tree (its index in FolderTree) and shows its files in the list.
  void Choose(std::size_t node);
  // The parent of the folder chosen; false when there is none to go to.
  bool GoUp();
  // Backspace or Alt+Up while the list or the tree has the focus; true when taken.
  bool HandleKey(const QKeyEvent& key, const QWidget* focus);
  // The list is disabled while a job runs: the tree with it, so the rows stay.
  void SetEnabled(bool enabled);

 private:
  // Shows in the list what the tree's current node holds (every file while it is hidden).
  void ApplyChoice();

  WindowServices& s_;
  QTreeView* tree_;
  FolderTreeModel* model_;
  FolderFilterModel* filter_;
};

}  // namespace tavrix::ui
