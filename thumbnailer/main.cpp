// tavrix-thumbnailer: the picture file managers show for an installer, its own icon.
// Called as the desktop's thumbnailer entry says: tavrix-thumbnailer -s size input output.
// Writes a PNG and exits 0, or writes nothing and exits non-zero.
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdio>

#include "thumbnailer/icon_thumbnail.h"
#include "thumbnailer/thumbnail_arguments.h"

int main(int argc, char** argv) {
  using namespace tavrix::thumbnailer;
  // Image readers are plugins: the application object tells Qt where to look for them.
  QCoreApplication application(argc, argv);
  const auto request = ParseThumbnailArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!request) {
    std::fputs("usage: tavrix-thumbnailer -s size input output\n", stderr);
    return 2;
  }
  const QImage image = IconThumbnail(request->input, request->size);
  if (image.isNull()) return 1;
  const QString output = QString::fromStdString(request->output);
  if (!image.save(output, "PNG")) {
    QFile::remove(output);  // nothing half-written stays behind
    return 1;
  }
  return 0;
}
