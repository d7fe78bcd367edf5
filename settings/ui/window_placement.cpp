/*
 * Maps a stored window rectangle to the work area of the screen it lands on, and applies it there
 * after KeptInside has fitted it.
 */
#include "settings/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace tavrix::ui {

WindowRect WorkAreaAt(const WindowRect& place) {
  // Stored values may be anything: the centre is worked out without overflow.
  auto middle = [](int start, int size) {
    // The sum is done in 64 bits and clamped to half the int range: a left of INT_MAX with a width
    // of 1000 yields INT_MAX / 2.
    const long long m = static_cast<long long>(start) + size / 2;
    return static_cast<int>(std::clamp<long long>(m, INT_MIN / 2, INT_MAX / 2));
  };
  const QPoint centre(middle(place.left, place.width), middle(place.top, place.height));
  const QScreen* screen = QGuiApplication::screenAt(centre);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a fixed 1024x768 area stands in.
  if (!screen) return {0, 0, 1024, 768};
  const QRect area = screen->availableGeometry();
  return {area.left(), area.top(), area.width(), area.height()};
}

void PlaceInsideScreen(QWidget* window, const WindowRect& place) {
  const WindowRect kept = KeptInside(place, WorkAreaAt(place));
  window->resize(kept.width, kept.height);
  window->move(kept.left, kept.top);
}

}  // namespace tavrix::ui
