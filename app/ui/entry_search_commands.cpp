// The entry commands of the list-search bar and the keys that step through rows.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableView>

#include "app/ui/entry_commands.h"
#include "contents/ui/list_search_bar.h"
#include "settings/message_text.h"

namespace tavrix::ui {

void EntryCommands::ToggleSearchBar() {
  if (s_.bar->isHidden()) {
    s_.bar->show();
    s_.bar->FocusBox();
  } else {
    s_.bar->hide();
    if (s_.list->isEnabled()) s_.list->setFocus();
  }
}

// Reads the box's text and lets search_ decide the row, the box colour and the beep. The view's
// selection changes only when the result says a search was made, and applying_ stays set around
// that change so FollowSelection ignores it.
void EntryCommands::FindInFileList(bool next) {
  OpenContext& c = *s_.context;
  const std::string phrase = s_.bar->Box()->text().toStdString();
  mirror_.Reset(c.list);  // the search replaces the selection with its find
  const ListSearchResult result = search_.Find(c.list, mirror_, phrase, s_.bar->Options(), next, c.state.BusyFlag);
  if (result.colour) s_.bar->SetColour(*result.colour);
  if (result.searched) {
    applying_ = true;
    if (result.row) SelectOnly(*result.row);
    else s_.list->clearSelection();
    applying_ = false;
  }
  if (result.beep) Beep();
}

void EntryCommands::FindNext() {
  // An empty box gets the focus instead of a search. While BusyFlag is set the Msg22 message is
  // shown and nothing is searched.
  if (s_.bar->Box()->text().isEmpty()) {
    s_.bar->FocusBox();
    return;
  }
  OpenContext& c = *s_.context;
  if (c.state.BusyFlag) {
    c.messages.MsgDlg(OkMessage(c.texts.Get("Msg22"), MsgKind::Information, c.texts));
    return;
  }
  FindInFileList(true);
}

void EntryCommands::FollowSelection() {
  // Only a selection made while the bar is shown and no job is busy moves the point the next
  // search starts from, to the first selected row.
  if (applying_ || s_.bar->isHidden() || s_.context->state.BusyFlag) return;
  if (const auto first = FirstSelected()) search_.SetNextRow(*first);
}

void EntryCommands::ApplyTexts() { s_.bar->ApplyTexts(s_.context->texts); }

void EntryCommands::ResetForNewInstaller() {
  s_.bar->SetColour(SearchBoxColour::Normal);
  search_.Reset();
  listTag_ = -1;
}

// Ctrl+B and Ctrl+N.

void EntryCommands::SelectNextBundled(bool beep) {
  // The mirror is refreshed from the view first, because SelectNextBundled works on mirror_, not
  // on the view.
  MirrorSelection();
  const auto row = mirror_.SelectNextBundled(s_.context->list);
  if (row) {
    SelectOnly(*row);
    s_.list->setFocus();
    return;
  }
  s_.list->clearSelection();
  if (beep) Beep();
}

void EntryCommands::ShowNextSelected() {
  QTableView* view = s_.list;
  const int rows = view->model()->rowCount();
  const int top = view->rowAt(0);
  int bottom = view->rowAt(view->viewport()->height() - 1);
  if (bottom < 0) bottom = rows - 1;
  auto visible = [&](std::size_t row) {
    return top >= 0 && static_cast<int>(row) >= top && static_cast<int>(row) <= bottom;
  };
  // Once paging has begun it continues after the first visible row. With rows 2, 40 and 90
  // selected and rows 0–30 shown, the first call finds 40 and scrolls to it. If rows 11–40 are
  // then shown, the next call starts after 11, passes 40 as visible and scrolls to 90. A call that
  // finds nothing resets to -1 and beeps.
  if (listTag_ != -1) listTag_ = top;
  MirrorSelection();
  // Pages through the selected rows outside the view; after the last one, from the top.
  std::optional<std::size_t> found;
  std::optional<std::size_t> next =
      listTag_ < 0 ? mirror_.First() : mirror_.NextAfter(static_cast<std::size_t>(listTag_));
  while (next) {
    listTag_ = static_cast<int>(*next);
    if (!visible(*next)) {
      found = next;
      break;
    }
    next = mirror_.NextAfter(*next);
  }
  if (!found) {
    listTag_ = -1;
    Beep();
    return;
  }
  view->scrollTo(view->model()->index(static_cast<int>(*found), 0));
}

}  // namespace tavrix::ui
