// The data of a drag out of the file list: file URLs in the staging folder, whose files are
// produced only when the drop target asks for the URLs, and then only once.
#pragma once
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <functional>

namespace tavrix::ui {

class DragOutMimeData : public QMimeData {
  Q_OBJECT
 public:
  // produce: extracts the entries into the staging folder (one unpacker run).
  DragOutMimeData(QList<QUrl> urls, std::function<void()> produce);

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;
  // Whether the target asked for the data (the files were produced).
  bool Produced() const { return produced_; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QList<QUrl> urls_;
  std::function<void()> produce_;
  mutable bool produced_ = false;
};

}  // namespace tavrix::ui
