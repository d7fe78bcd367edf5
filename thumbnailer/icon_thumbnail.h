// An installer's own icon as a picture of at most a given size.
#pragma once
#include <QImage>
#include <string>

namespace tavrix::thumbnailer {

// A null image when the file has no icon that reads as a picture.
QImage IconThumbnail(const std::string& path, int size);

}  // namespace tavrix::thumbnailer
