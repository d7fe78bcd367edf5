#include "contents/ui/file_type_icons.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace tavrix::ui {

QIcon FileTypeIcons::IconFor(const std::string& extension) {
  const QString key = QString::fromStdString(extension);
  auto found = icons_.constFind(key);
  if (found != icons_.constEnd()) return *found;

  ++fetches_;
  const QMimeType type = QMimeDatabase().mimeTypeForFile("file" + key, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
  icons_.insert(key, icon);
  return icon;
}

}  // namespace tavrix::ui
