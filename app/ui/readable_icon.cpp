/*
 * Measures an icon's contrast against a background from the alpha-weighted mean colour of its
 * 16-pixel rendering. When that contrast is under 3, it builds a copy with each visible pixel's
 * lightness inverted, at five sizes and three modes. The copy is kept only if it measures higher
 * than the original.
 */
#include "app/ui/readable_icon.h"

#include <QImage>
#include <QPixmap>

#include "settings/contrast.h"

namespace tavrix::ui {

namespace {

// Shapes without text read at a lower contrast than text does.
constexpr double kReadableShape = 3.0;
// Sizes rendered into the inverted icon; QIcon scales from these for any other size.
constexpr int kSizes[] = {16, 22, 24, 32, 48};

Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// The alpha-weighted mean colour of the visible pixels; invalid for a blank image.
QColor MeanColour(const QImage& image) {
  double r = 0, g = 0, b = 0, weight = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Each channel is weighted by alpha: one opaque red pixel and one half-transparent black
      // pixel give red 1/1.5, about 0.67.
      r += c.redF() * c.alphaF();
      g += c.greenF() * c.alphaF();
      b += c.blueF() * c.alphaF();
      weight += c.alphaF();
    }
  }
  if (weight == 0) return {};
  return QColor::fromRgbF(float(r / weight), float(g / weight), float(b / weight));
}

QImage InvertLightness(QImage image) {
  // Converted so setPixelColor works whatever format the pixmap came in.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 0) continue;
      // Lightness 0.2 becomes 0.8; hue, saturation and alpha stay.
      image.setPixelColor(x, y, QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), 1.0f - c.lightnessF(), c.alphaF()));
    }
  }
  return image;
}

}  // namespace

double IconContrast(const QIcon& icon, const QColor& background, int size) {
  const QColor mean = MeanColour(icon.pixmap(size, size).toImage());
  // A fully transparent icon counts as the lowest contrast.
  if (!mean.isValid()) return 1;
  return ContrastRatio(ToRgb(mean), ToRgb(background));
}

QIcon ReadableIcon(const QIcon& icon, const QColor& background) {
  if (icon.isNull() || IconContrast(icon, background) >= kReadableShape) return icon;
  QIcon turned;
  for (int size : kSizes) {
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
      const QPixmap pixmap = icon.pixmap(QSize(size, size), mode);
      if (!pixmap.isNull()) turned.addPixmap(QPixmap::fromImage(InvertLightness(pixmap.toImage())), mode);
    }
  }
  // Inverting cannot help an icon whose mid-grey sits on a mid-grey background.
  return IconContrast(turned, background) > IconContrast(icon, background) ? turned : icon;
}

}  // namespace tavrix::ui
