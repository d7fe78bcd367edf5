// The child windows' on-top choice, applied to one window.
#pragma once

class QWidget;

namespace tavrix::ui {

// Keeps a visible window above the others or lets it go back among them, without
// activating, moving or resizing it; a hidden window, or one already as asked, is left.
void SetStaysOnTop(QWidget* window, bool onTop);

}  // namespace tavrix::ui
