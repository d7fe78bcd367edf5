#include "thumbnailer/icon_thumbnail.h"

#include <QByteArray>

#include "contents/pe_icon.h"

namespace tavrix::thumbnailer {

QImage IconThumbnail(const std::string& path, int size) {
  const auto icon = ReadProgramIcon(path);
  if (!icon) return {};
  const QByteArray bytes = QByteArray::fromStdString(icon->bytes);
  const QImage image = QImage::fromData(bytes, icon->format == PeIcon::Format::Png ? "PNG" : "ICO");
  if (image.isNull()) return {};
  // Never enlarged: a file manager scales a small icon up better than a blurred copy.
  if (image.width() <= size && image.height() <= size) return image;
  return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tavrix::thumbnailer
