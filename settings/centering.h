// Where a window goes by default: centred over another, kept inside the work area.
#pragma once

namespace tavrix {

struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// reference.left + reference.width / 2 - width / 2 (each half truncated toward zero),
// pulled back inside [0, workAreaWidth].
int CenteredLeft(const WindowRect& reference, int width, int workAreaWidth);
int CenteredTop(const WindowRect& reference, int height, int workAreaHeight);

// Default position of a secondary window (log, viewer, installer search): centred over the
// main window, 10 pixels lower.
struct WindowPoint {
  int left = 0, top = 0;
};
WindowPoint SecondaryWindowPosition(const WindowRect& mainWindow, int width, int height,
                                    int workAreaWidth, int workAreaHeight);

}  // namespace tavrix
