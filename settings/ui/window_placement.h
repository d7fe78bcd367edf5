// Stored window places applied to top-level windows, kept inside the screen.
#pragma once
#include "settings/centering.h"

class QWidget;

namespace tavrix::ui {

// The work area (screen less taskbars and docks) of the screen a place lands on: the one
// holding its centre, else the primary screen. Qt's device-independent pixels, as stored.
WindowRect WorkAreaAt(const WindowRect& place);
// Moves (frame corner) and sizes (client area) window to place, first made to fit that
// work area: a place stored on a larger screen or at another scale comes back on screen.
void PlaceInsideScreen(QWidget* window, const WindowRect& place);

}  // namespace tavrix::ui
