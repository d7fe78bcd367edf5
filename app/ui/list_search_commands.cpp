/*
 * Drives the list-search bar and the row-stepping keys through the window's shared ListSelection.
 * The constructor restores the bar's range, case and wrap choices from the settings, writes each
 * later change back to them, and routes typing, Find Next and range changes to FindInFileList. A
 * search changes the selection through ListSelection, whose changed signal comes back to
 * FollowSelection; applying_ keeps the search's own change from being taken as the user's.
 * ShowNextSelected and SelectNextBundled step through the selection without the bar.
 */
#include "app/ui/list_search_commands.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include "app/ui/list_selection.h"
#include "app/ui/window_services.h"
#include "contents/ui/list_search_bar.h"
#include "settings/main_settings.h"
#include "settings/message_text.h"

namespace tavrix::ui {

ListSearchCommands::ListSearchCommands(WindowServices& services, ListSearchBar* bar) : s_(services), bar_(bar) {
  const MainSettings& settings = s_.settings;
  bar_->SetRange(settings.MainSearchRange);
  bar_->CaseBox()->setChecked(settings.MainSearchCaseSensitive);
  bar_->WrapBox()->setChecked(settings.MainSearchWrapAround);
  connect(bar_, &ListSearchBar::typed, this, [this] { FindInFileList(false); });
  connect(bar_, &ListSearchBar::findNextClicked, this, &ListSearchCommands::FindNext);
  connect(bar_, &ListSearchBar::closeRequested, this, [this] {
    // A close request while the bar is hidden is ignored, so it cannot show the bar again.
    if (bar_->isVisible()) ToggleSearchBar();
  });
  connect(bar_, &ListSearchBar::rangeChosen, this, [this] {
    s_.settings.MainSearchRange = bar_->Range();
    FindInFileList(false);
  });
  connect(bar_, &ListSearchBar::caseToggled, this, [this](bool on) {
    s_.settings.MainSearchCaseSensitive = on;
    if (bar_->isVisible()) bar_->FocusBox();
  });
  connect(bar_, &ListSearchBar::wrapToggled, this, [this](bool on) {
    s_.settings.MainSearchWrapAround = on;
    if (bar_->isVisible()) bar_->FocusBox();
    // Switching wrap-around is passed on to the search along with the list and the current
    // selection.
    search_.WrapSwitched(on, s_.open.list, s_.selection.Model());
  });
  connect(&s_.selection, &ListSelection::changed, this, &ListSearchCommands::FollowSelection);
}

void ListSearchCommands::Beep() {
  if (s_.desktop.beep) s_.desktop.beep();
}

void ListSearchCommands::ToggleSearchBar() {
  if (bar_->isHidden()) {
    bar_->show();
    bar_->FocusBox();
  } else {
    bar_->hide();
    if (s_.list->isEnabled()) s_.list->setFocus();
  }
}

void ListSearchCommands::FindInFileList(bool next) {
  OpenContext& c = s_.open;
  const std::string phrase = bar_->Box()->text().toStdString();
  // The search replaces the selection with its find; the view then shows that.
  const ListSearchResult result =
      search_.Find(c.list, s_.selection.Edit(), phrase, bar_->Options(), next, c.state.BusyFlag);
  if (result.colour) bar_->SetColour(*result.colour);
  if (result.searched) {
    applying_ = true;
    if (result.row) s_.selection.SelectOnly(*result.row);
    else s_.selection.Clear();
    applying_ = false;
  }
  if (result.beep) Beep();
}

void ListSearchCommands::FindNext() {
  if (bar_->Box()->text().isEmpty()) {
    bar_->FocusBox();
    return;
  }
  OpenContext& c = s_.open;
  if (c.state.BusyFlag) {
    c.messages.MsgDlg(OkMessage(c.texts.Get("Msg22"), MsgKind::Information, c.texts));
    return;
  }
  FindInFileList(true);
}

void ListSearchCommands::FollowSelection() {
  // A hidden bar, a busy job or a change made by the search itself leaves the search's position
  // alone.
  if (applying_ || bar_->isHidden() || s_.open.state.BusyFlag) return;
  search_.FollowSelection(s_.selection.Model());
}

void ListSearchCommands::ApplyTexts() { bar_->ApplyTexts(s_.open.texts); }

void ListSearchCommands::ResetForNewInstaller() {
  bar_->SetColour(SearchBoxColour::Normal);
  search_.Reset();
  lastShownRow_ = -1;
}

void ListSearchCommands::SelectNextBundled(bool beep) {
  // The search for the next bundled installer starts from the current selection. When none is
  // left, the selection is cleared and a beep sounds if one was asked for.
  const auto row = s_.selection.Edit().SelectNextBundled(s_.open.list);
  if (row) {
    s_.selection.SelectOnly(*row);
    s_.list->setFocus();
    return;
  }
  s_.selection.Clear();
  if (beep) Beep();
}

void ListSearchCommands::ShowNextSelected() {
  QTableView* view = s_.list;
  const int rows = view->model()->rowCount();
  const int top = view->rowAt(0);
  int bottom = view->rowAt(view->viewport()->height() - 1);
  if (bottom < 0) bottom = rows - 1;
  auto visible = [&](std::size_t row) {
    return top >= 0 && static_cast<int>(row) >= top && static_cast<int>(row) <= bottom;
  };
  // Once set, lastShownRow_ restarts after the first visible row, so a selected row already
  // brought into view is passed over. When no selected row lies outside the view, it goes back to
  // -1 and the next call begins at the first selected row.
  if (lastShownRow_ != -1) lastShownRow_ = top;
  const SelectionModel& selection = s_.selection.Model();
  // Pages through the selected rows outside the view; after the last one, from the top.
  std::optional<std::size_t> found;
  std::optional<std::size_t> next =
      lastShownRow_ < 0 ? selection.First() : selection.NextAfter(static_cast<std::size_t>(lastShownRow_));
  while (next) {
    lastShownRow_ = static_cast<int>(*next);
    if (!visible(*next)) {
      found = next;
      break;
    }
    next = selection.NextAfter(*next);
  }
  if (!found) {
    lastShownRow_ = -1;
    Beep();
    return;
  }
  view->scrollTo(view->model()->index(static_cast<int>(*found), 0));
}

}  // namespace tavrix::ui
