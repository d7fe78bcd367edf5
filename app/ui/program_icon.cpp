/*
 * Gives the program's icon: the desktop theme's "tavrix" icon if there is one, otherwise an icon
 * built from pixmaps drawn here. Each pixmap draws the same picture on a 16-unit grid: a box, its
 * lid, and an arrow above it. The picture is drawn at five sizes, so each use can pick a crisp
 * one.
 */
#include "app/ui/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tavrix::ui {

namespace {

// An opened box with an arrow coming out of it, drawn at one size.
QPixmap DrawnIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The grid unit scales with the pixel size. At size 32 the unit is 2, so the box body is the
  // rectangle at (4, 14), 24 by 16 pixels.
  const qreal unit = size / 16.0;
  painter.setPen(QPen(QColor(90, 60, 20), unit * 0.8));
  painter.setBrush(QColor(214, 163, 82));
  painter.drawRect(QRectF(2 * unit, 7 * unit, 12 * unit, 8 * unit));
  painter.setBrush(QColor(236, 196, 120));
  painter.drawRect(QRectF(1 * unit, 5.5 * unit, 14 * unit, 2.5 * unit));
  QPainterPath arrow;
  arrow.moveTo(8 * unit, 0.5 * unit);
  arrow.lineTo(12 * unit, 4 * unit);
  arrow.lineTo(9.5 * unit, 4 * unit);
  arrow.lineTo(9.5 * unit, 8 * unit);
  arrow.lineTo(6.5 * unit, 8 * unit);
  arrow.lineTo(6.5 * unit, 4 * unit);
  arrow.lineTo(4 * unit, 4 * unit);
  arrow.closeSubpath();
  painter.setPen(QPen(QColor(20, 70, 140), unit * 0.6));
  painter.setBrush(QColor(60, 130, 220));
  painter.drawPath(arrow);
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon drawn;
  for (int size : {16, 24, 32, 48, 64}) drawn.addPixmap(DrawnIcon(size));
  // The drawn icon is only the fallback given to fromTheme.
  return QIcon::fromTheme("tavrix", drawn);
}

}  // namespace tavrix::ui
