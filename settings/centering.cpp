/*
 * Places windows on screen. CenteredLeft and CenteredTop each pass one axis to a shared centring
 * helper. SecondaryWindowPosition combines the two axes and lowers the result. KeptInside shrinks
 * and shifts a stored rectangle into the work area, one axis at a time.
 */
#include "settings/centering.h"

#include <algorithm>
#include <utility>

namespace tavrix {

namespace {

// Example: start 100, extent 800, size 300 and limit 1000 give 100 + 400 - 150 = 350, which fits
// as is. The far edge is tested before the near one, so when both fail the result is limit - size.
int Centered(int start, int extent, int size, int limit) {
  int x = start + extent / 2 - size / 2;
  if (x >= 0 && x + size <= limit) return x;
  if (x + size > limit) return limit - size;
  return 0;
}

}  // namespace

int CenteredLeft(const WindowRect& reference, int width, int workAreaWidth) {
  return Centered(reference.left, reference.width, width, workAreaWidth);
}

int CenteredTop(const WindowRect& reference, int height, int workAreaHeight) {
  return Centered(reference.top, reference.height, height, workAreaHeight);
}

WindowPoint SecondaryWindowPosition(const WindowRect& mainWindow, int width, int height,
                                    int workAreaWidth, int workAreaHeight) {
  // The 10 pixels are added after CenteredTop has centred and clamped the top.
  return {CenteredLeft(mainWindow, width, workAreaWidth),
          CenteredTop(mainWindow, height, workAreaHeight) + 10};
}

WindowRect KeptInside(const WindowRect& window, const WindowRect& area) {
  auto fit = [](int start, int size, int areaStart, int areaSize) {
    // The size is held to 1..areaSize, and to at least 1 even for an empty area. The start is then
    // clamped so that start + kept stays in the area. Example: left 1800, width 800, area 0..1920
    // keeps width 800 and moves left into [0, 1120], giving 1120.
    const int kept = std::clamp(size, 1, std::max(1, areaSize));
    return std::pair{std::clamp(start, areaStart, areaStart + std::max(0, areaSize - kept)), kept};
  };
  const auto [left, width] = fit(window.left, window.width, area.left, area.width);
  const auto [top, height] = fit(window.top, window.height, area.top, area.height);
  return {left, top, width, height};
}

}  // namespace tavrix
