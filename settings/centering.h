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

// A stored window place made to fit the work area (both in the same device-independent
// pixels): no larger than the area, then moved the least so that all of it lies inside.
// A place saved on a larger screen or at another scale never comes back beyond the screen.
WindowRect KeptInside(const WindowRect& window, const WindowRect& workArea);

}  // namespace tavrix
