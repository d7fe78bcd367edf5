/*
 * Drags the list's selected entries out of the window. An event filter on the list's viewport arms
 * on a plain or Alt left press outside selection mode. Once the mouse moves past the start
 * distance with a selection, it calls StartDragOut. That offers the paths from OfferDragOut and
 * extracts through ExtractForDrop only when the target requests the data. It then passes what the
 * target did and what was produced to FinishDragOut, with window drops switched off for the whole
 * drag.
 */
#include "app/ui/drag_out_commands.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>
#include <memory>

#include "app/drag_out_job.h"
#include "app/ui/entry_action_commands.h"
#include "app/ui/list_selection.h"
#include "app/ui/main_menus.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "extract/ui/drag_out_mime.h"

namespace tavrix::ui {

namespace {

// Every other action, IgnoreAction included, counts as a cancel.
DragResult ResultOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DragResult::Copy;
    case Qt::MoveAction: return DragResult::Move;
    case Qt::LinkAction: return DragResult::Link;
    default: return DragResult::Cancel;
  }
}

}  // namespace

DragOutCommands::DragOutCommands(WindowServices& services, const EntryActionCommands& entries)
    : s_(services), entries_(entries) {
  s_.list->viewport()->installEventFilter(this);
}

void DragOutCommands::StartDragOut(bool altHeld) {
  OpenContext& c = s_.open;
  const std::vector<std::size_t> rows = s_.selection.Rows();
  // An empty selection or a running job starts nothing.
  if (rows.empty() || c.state.BusyFlag) return;
  // DefaultDnDBehavior 1: folders too.
  const bool folders = DragsFolders(altHeld, s_.menus.dndModes[1]->isChecked());
  // A drop onto the program itself must not open anything.
  c.window.AcceptDrops(false);
  const DragOffer offer = OfferDragOut(c, rows, folders);
  QList<QUrl> urls;
  for (const std::string& path : offer.paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  // What the target asked for and what the drop's run produced, for the drag's end.
  struct Drop {
    bool asked = false;
    std::vector<std::string> produced;
  };
  // Shared between this function and the data's callback, so both see the same flags whichever of
  // them lets go last.
  auto drop = std::make_shared<Drop>();
  // Called when the drop target requests the files, during the drag; until then nothing is
  // extracted.
  auto* data = new DragOutMimeData(urls, [this, rows, drop] {
    drop->asked = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s_.jobs.RunHere([this, &rows, &drop] {
      EntryContext context = entries_.Context();
      drop->produced = ExtractForDrop(context, rows);
    });
    QApplication::restoreOverrideCursor();
  });
  Qt::DropAction action = Qt::IgnoreAction;
  if (s_.desktop.drag) {
    // The hook does not take the data; it is deleted when the hook returns. On the QDrag path the
    // data is handed to the drag instead.
    std::unique_ptr<QMimeData> owned(data);
    action = s_.desktop.drag(data);
  } else {
    auto* drag = new QDrag(s_.list);
    drag->setMimeData(data);
    // Only moving is offered, and the answer is mapped by ResultOf.
    action = drag->exec(Qt::MoveAction);
  }
  // Drops are switched on again before the end of the drag is handled.
  c.window.AcceptDrops(true);
  FinishDragOut(c, ResultOf(action), drop->asked, rows, drop->produced);
}

bool DragOutCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched != s_.list->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::KeyboardModifiers mods = mouse->modifiers();
      // Control, Shift or other buttons leave the press unarmed, so the view handles it alone.
      pressArmed_ = mouse->buttons() == Qt::LeftButton && (mods == Qt::NoModifier || mods == Qt::AltModifier) &&
                    !s_.selection.ModeOn();
      pressAlt_ = mods == Qt::AltModifier;
      pressPosition_ = mouse->position().toPoint();
      // With dragging on, a press on a selected row keeps the selection until the release.
      s_.list->setDragEnabled(pressArmed_);
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressArmed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      // Example: with a start distance of 10, a move of 6 right and 3 down sums to 9 and does not
      // start a drag yet.
      if ((mouse->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance())
        return false;
      if (!s_.list->selectionModel()->hasSelection()) return false;
      // Disarmed first, so one press starts at most one drag.
      pressArmed_ = false;
      StartDragOut(pressAlt_);
      // The move that started the drag is kept from the view.
      return true;
    }
    case QEvent::MouseButtonRelease: pressArmed_ = false; return false;
    default: return false;
  }
}

}  // namespace tavrix::ui
