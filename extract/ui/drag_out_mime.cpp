/*
 * Offers a drag's file URLs under text/uri-list only. The entries are extracted on the target's
 * first request for that format. produced_ is mutable because Qt calls retrieveData through a
 * const object.
 */
#include "extract/ui/drag_out_mime.h"

namespace tavrix::ui {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

}  // namespace

DragOutMimeData::DragOutMimeData(QList<QUrl> urls, std::function<void()> produce)
    : urls_(std::move(urls)), produce_(std::move(produce)) {}

QStringList DragOutMimeData::formats() const { return {kUriList}; }

bool DragOutMimeData::hasFormat(const QString& mimeType) const { return mimeType == kUriList; }

QVariant DragOutMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  if (mimeType != kUriList) return {};
  // Production runs once, whatever type is asked for; later requests reuse the files already
  // there.
  if (!produced_) {
    produced_ = true;
    if (produce_) produce_();
  }
  QList<QVariant> list;
  for (const QUrl& url : urls_) list.append(url);
  // Text requests get the URLs encoded and ended by CR LF, as a uri-list expects. Other requests
  // get a list of QUrl values.
  if (type.id() == QMetaType::QByteArray || type.id() == QMetaType::QString) {
    QByteArray text;
    for (const QUrl& url : urls_) text += url.toEncoded() + "\r\n";
    return type.id() == QMetaType::QString ? QVariant(QString::fromUtf8(text)) : QVariant(text);
  }
  return list;
}

}  // namespace tavrix::ui
