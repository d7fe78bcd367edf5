#include "contents/ui/file_type_icons.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace tavrix::ui {

namespace {

// The theme's icon for the type, else its generic kind's, else the plain file icon.
QIcon ThemeIcon(const QMimeType& type) {
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
  return icon;
}

}  // namespace

QIcon FileTypeIcons::IconFor(const std::string& extension) {
  const QString key = QString::fromStdString(extension);
  auto found = icons_.constFind(key);
  if (found != icons_.constEnd()) return *found;

  ++fetches_;
  const QMimeType type = QMimeDatabase().mimeTypeForFile("file" + key, QMimeDatabase::MatchExtension);
  // Extensions of one type (.htm and .html, .jpg and .jpeg) share the theme's one look-up.
  auto known = typeIcons_.constFind(type.name());
  const QIcon icon = known != typeIcons_.constEnd() ? *known : ThemeIcon(type);
  typeIcons_.insert(type.name(), icon);
  icons_.insert(key, icon);
  return icon;
}

}  // namespace tavrix::ui
