// The list-search bar and the keys that step through rows: find as typed and Find next,
// the next bundled installer (Ctrl+B) and the next selected row out of sight (Ctrl+N).
#pragma once
#include <QObject>

#include "contents/list_search.h"

namespace tavrix::ui {

class ListSearchBar;
struct WindowServices;

class ListSearchCommands : public QObject {
  Q_OBJECT
 public:
  ListSearchCommands(WindowServices& services, ListSearchBar* bar);

  void ToggleSearchBar();
  void FindInFileList(bool next);
  void FindNext();  // Button3
  void ApplyTexts();
  void ResetForNewInstaller();

  // Ctrl+B and Ctrl+N.
  void SelectNextBundled(bool beep);
  void ShowNextSelected();

 private:
  void FollowSelection();
  void Beep();

  WindowServices& s_;
  ListSearchBar* bar_;
  ListSearch search_;
  int lastShownRow_ = -1;   // the last row ShowNextSelected reached
  bool applying_ = false;   // the selection is being set by a search
};

}  // namespace tavrix::ui
