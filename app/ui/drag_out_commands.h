// Dragging selected entries out of the list: the drag starts from the mouse on the list,
// offers the staging folder's paths and extracts only when the target asks for them.
#pragma once
#include <QObject>
#include <QPoint>

namespace tavrix::ui {

class EntryActionCommands;
struct WindowServices;

class DragOutCommands : public QObject {
  Q_OBJECT
 public:
  // The extraction for the drop runs as the entry jobs do (entries).
  DragOutCommands(WindowServices& services, const EntryActionCommands& entries);

  // Starts the drag of the selected rows (altHeld switches the mode).
  void StartDragOut(bool altHeld);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowServices& s_;
  const EntryActionCommands& entries_;
  QPoint pressPosition_;
  bool pressArmed_ = false;  // a left press that may start a drag
  bool pressAlt_ = false;
};

}  // namespace tavrix::ui
