// Small icons for file types, taken from the desktop's icon theme by extension, once each.
#pragma once
#include <QHash>
#include <QIcon>
#include <QString>
#include <string>

namespace tavrix::ui {

class FileTypeIcons {
 public:
  // The icon files with this extension (".txt", or "" for none) get, looked up by
  // name only: no file is touched.
  QIcon IconFor(const std::string& extension);
  int FetchCount() const { return fetches_; }

 private:
  QHash<QString, QIcon> icons_;      // by extension
  QHash<QString, QIcon> typeIcons_;  // by MIME type name
  int fetches_ = 0;
};

}  // namespace tavrix::ui
