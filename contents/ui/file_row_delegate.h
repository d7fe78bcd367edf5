// Paints the rows of the file list from each entry's encryption and bundled states.
#pragma once
#include <QColor>
#include <QStyledItemDelegate>

namespace tavrix::ui {

// Colours the settings supply (MainEncFilesColor, MainSelModeColor, MainBundInstColor).
struct FileRowColors {
  QColor encrypted{Qt::red};
  QColor selectionMode{QColor(0, 128, 128)};
  QColor bundledBackground{QColor(255, 255, 192)};
};

class FileRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit FileRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void SetColors(const FileRowColors& colors) { colors_ = colors; }
  const FileRowColors& Colors() const { return colors_; }
  // While selection mode is on, selected rows take the selection-mode colour.
  void SetSelectionMode(bool on) { selectionMode_ = on; }
  bool SelectionMode() const { return selectionMode_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  FileRowColors colors_;
  bool selectionMode_ = false;
};

}  // namespace tavrix::ui
