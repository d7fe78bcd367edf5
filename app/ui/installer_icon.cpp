/*
 * Turns the icon read from the file at path into a QIcon, decoding its bytes as PNG or ICO
 * according to their format. A file with no icon, or one that does not decode, gives a null icon.
 */
#include "app/ui/installer_icon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>

#include "contents/pe_icon.h"

namespace tavrix::ui {

QIcon InstallerIcon(const std::string& path) {
  const auto icon = ReadProgramIcon(path);
  if (!icon) return {};
  const QImage image = QImage::fromData(QByteArray::fromStdString(icon->bytes),
                                        icon->format == PeIcon::Format::Png ? "PNG" : "ICO");
  if (image.isNull()) return {};
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace tavrix::ui
