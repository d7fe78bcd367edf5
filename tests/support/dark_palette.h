// The palette of a dark desktop theme, for the tests that check what stays readable on it.
#pragma once
#include <QApplication>
#include <QPalette>

namespace tavrix::test {

inline QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(32, 32, 36));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(24, 24, 28));
  dark.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(45, 45, 50));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(60, 110, 180));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

// Sets the dark palette on the application for one scope and puts the previous one back.
class DarkPaletteScope {
 public:
  DarkPaletteScope() : previous_(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
  ~DarkPaletteScope() { QApplication::setPalette(previous_); }
  DarkPaletteScope(const DarkPaletteScope&) = delete;
  DarkPaletteScope& operator=(const DarkPaletteScope&) = delete;

 private:
  QPalette previous_;
};

}  // namespace tavrix::test
