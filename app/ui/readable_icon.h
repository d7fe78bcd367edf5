// Icons kept visible on the theme: a dark glyph on a dark toolbar gets its lightness turned
// over (hues stay), so the toolbar reads on a dark palette as on a light one.
#pragma once
#include <QColor>
#include <QIcon>

namespace tavrix::ui {

// The icon itself when it stands out from the background; else each pixel with its
// lightness inverted.
QIcon ReadableIcon(const QIcon& icon, const QColor& background);
// How far the icon's opaque pixels, on average, stand out from the background (1 to 21).
double IconContrast(const QIcon& icon, const QColor& background, int size = 16);

}  // namespace tavrix::ui
