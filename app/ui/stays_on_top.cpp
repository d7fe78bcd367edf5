#include "app/ui/stays_on_top.h"

#include <QRect>
#include <QWidget>

namespace tavrix::ui {

void SetStaysOnTop(QWidget* window, bool onTop) {
  if (!window->isVisible() || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  // Changing the flag hides the window; it is shown again where it was, not activated.
  const QRect geometry = window->geometry();
  const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
  window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->setGeometry(geometry);
  window->show();
  window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

}  // namespace tavrix::ui
