/*
 * Paints each file-list cell itself, reading the entry's encryption and bundled states through the
 * model's custom roles. The text colour comes from those states. Selection replaces it with white
 * on the selection colour, and ReadableOn then adjusts the colour against whatever background ends
 * up behind it. Bundled entries get underlined text, and when they are not selected, the bundled
 * background.
 */
#include "contents/ui/file_row_delegate.h"

#include <QPainter>

#include "contents/file_entry.h"
#include "contents/ui/file_list_model.h"
#include "settings/contrast.h"

namespace tavrix::ui {

namespace {

constexpr int kTextMargin = 6;
const QColor kTestingText(0, 128, 0);

Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// The colour as near as it stays readable on the background: a dark theme keeps the
// entries' marking colours without losing their text.
QColor ReadableText(const QColor& text, const QColor& background) {
  const Rgb readable = ReadableOn(ToRgb(text), ToRgb(background));
  return QColor(readable.r, readable.g, readable.b);
}

}  // namespace

void FileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto encryption = static_cast<EncryptionState>(index.data(FileListModel::EncryptionRole).toInt());
  const auto bundled = static_cast<BundledState>(index.data(FileListModel::BundledRole).toInt());
  const bool selected = option.state.testFlag(QStyle::State_Selected);

  QColor text = option.palette.color(QPalette::Text);
  // Testing is checked after Encrypted, so each state gets a single colour; selection then
  // replaces both with white.
  if (encryption == EncryptionState::Encrypted) text = colors_.encrypted;
  if (encryption == EncryptionState::Testing) text = kTestingText;
  QColor background;
  if (selected) {
    background = selectionMode_ ? colors_.selectionMode : option.palette.color(QPalette::Highlight);
    text = Qt::white;
  } else if (bundled == BundledState::Bundled) {
    background = colors_.bundledBackground;
  }

  // Without a fill the text sits on the view's base colour, so readability is judged against that
  // colour instead.
  if (background.isValid()) {
    text = ReadableText(text, background);
  } else {
    text = ReadableText(text, option.palette.color(QPalette::Base));
  }

  painter->save();
  if (background.isValid()) painter->fillRect(option.rect, background);
  QFont font = option.font;
  font.setUnderline(bundled == BundledState::Bundled);
  painter->setFont(font);
  painter->setPen(text);

  QRect area = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  // The first column carries the type icon, centred vertically at the decoration size or 16×16.
  // Its text starts after the icon width plus 3 pixels whether or not an icon was found, so the
  // paths stay aligned.
  if (index.column() == 0) {
    area = option.rect.adjusted(2, 0, -kTextMargin, 0);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QSize size = option.decorationSize.isValid() ? option.decorationSize : QSize(16, 16);
    if (!icon.isNull()) {
      const QRect iconRect(QPoint(area.left(), area.top() + (area.height() - size.height()) / 2), size);
      icon.paint(painter, iconRect);
    }
    area.setLeft(area.left() + size.width() + 1 + 2);
  }
  const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
  // The text is cut with an ellipsis on the right to fit the area. It is measured with the same
  // font, underlined or not, that draws it.
  const QString label =
      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width());
  painter->drawText(area, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine), label);
  painter->restore();
}

}  // namespace tavrix::ui
