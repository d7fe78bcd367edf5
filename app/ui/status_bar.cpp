#include "app/ui/status_bar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "settings/colors.h"

namespace tavrix::ui {

namespace {

// Least widths, so the panels jump little as their values grow. The elapsed-time panel
// takes what the others leave.
constexpr std::array<int, MainStatusBar::kPanels> kMinWidths{80, 100, 90, 110, 150, 0, 60, 34};

QColor Shade(const QColor& color, int percent) {
  const Rgb rgb = DarkenColor(Rgb{color.red(), color.green(), color.blue()}, percent);
  return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar1");
  setMouseTracking(false);
  texts_[StatusPanel::Version] = "IS: -";
  texts_[StatusPanel::Encryption] = "Enc";
}

void MainStatusBar::SetText(int panel, const QString& text) {
  if (panel < 0 || panel >= kPanels || texts_[panel] == text) return;
  texts_[panel] = text;
  update();
}

QString MainStatusBar::Text(int panel) const {
  return panel >= 0 && panel < kPanels ? texts_[panel] : QString();
}

void MainStatusBar::SetHint(int panel, const QString& hint) {
  if (panel >= 0 && panel < kPanels) hints_[panel] = hint;
}

QString MainStatusBar::Hint(int panel) const {
  return panel >= 0 && panel < kPanels ? hints_[panel] : QString();
}

void MainStatusBar::SetIndent(int panel, int indent) {
  if (panel < 0 || panel >= kPanels) return;
  indents_[panel] = indent;
  update();
}

void MainStatusBar::ShowEncryptionPanel(bool shown) {
  encShown_ = shown;
  updateGeometry();
  update();
}

QSize MainStatusBar::sizeHint() const { return {600, fontMetrics().height() + 8}; }

QSize MainStatusBar::minimumSizeHint() const {
  // The panels' least widths, never their texts': a longer status would widen the window
  // by itself, and nothing would ever make it narrower again. The "Enc" panel's room is
  // kept whether it shows or not, for the same reason.
  int width = 0;
  for (int least : kMinWidths) width += least;
  return {width, sizeHint().height()};
}

int MainStatusBar::PanelWidth(int panel) const {
  const int text = fontMetrics().horizontalAdvance(texts_[panel]);
  return std::max(kMinWidths[panel], text + 2 * indents_[panel] + 6);
}

QRect MainStatusBar::PanelRect(int panel) const {
  const int count = VisiblePanels();
  if (panel < 0 || panel >= count) return {};
  std::array<int, kPanels> widths{};
  int needed = 0;
  for (int i = 0; i < count; ++i)
    if (i != StatusPanel::Elapsed) needed += widths[i] = PanelWidth(i);
  // Short of room, the texts give way down to their panels' least widths: the activity's
  // first, then the others from the right. The elapsed-time panel takes what is left.
  static constexpr int kGiveWay[] = {StatusPanel::Activity,    StatusPanel::Encryption,    StatusPanel::Version,
                                     StatusPanel::SelectedSize, StatusPanel::SelectedFiles, StatusPanel::Size,
                                     StatusPanel::Files};
  int shortBy = needed - width();
  for (int i : kGiveWay) {
    if (shortBy <= 0) break;
    if (i >= count) continue;
    const int given = std::clamp(widths[i] - kMinWidths[i], 0, shortBy);
    widths[i] -= given;
    shortBy -= given;
  }
  int taken = 0;
  for (int i = 0; i < count; ++i) taken += widths[i];
  widths[StatusPanel::Elapsed] = std::max(kMinWidths[StatusPanel::Elapsed], width() - taken);
  int left = 0;
  for (int i = 0; i < panel; ++i) left += widths[i];
  return QRect(left, 0, widths[panel], height());
}

int MainStatusBar::PanelAt(const QPoint& pos) const {
  for (int i = 0; i < VisiblePanels(); ++i)
    if (PanelRect(i).contains(pos)) return i;
  return -1;
}

void MainStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Button);
  painter.fillRect(rect(), Shade(face, 1));
  const QColor frame = Shade(face, 13);
  const int last = VisiblePanels() - 1;
  for (int i = 0; i <= last; ++i) {
    QRect r = PanelRect(i).adjusted(1, 2, -1, -1);
    if (i == last) r.setRight(r.right() + 20);  // the last panel runs on to the edge
    painter.fillRect(r, face);
    painter.setPen(frame);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ButtonText));
    if (i == StatusPanel::Elapsed) {
      painter.drawText(r.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, texts_[i]);
    } else {
      // A panel narrower than its text (the window made narrow) shows it shortened.
      const QRect textRect = r.adjusted(i == 0 ? 4 : 6, 0, 0, 0);
      painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(texts_[i], Qt::ElideRight, textRect.width()));
    }
  }
}

void MainStatusBar::mouseReleaseEvent(QMouseEvent* event) {
  const int panel = PanelAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && (panel == StatusPanel::Version || panel == StatusPanel::Encryption))
    emit versionPanelClicked();
  QWidget::mouseReleaseEvent(event);
}

bool MainStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int panel = PanelAt(help->pos());
    if (panel >= 0 && !hints_[panel].isEmpty())
      QToolTip::showText(help->globalPos(), hints_[panel], this, PanelRect(panel));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace tavrix::ui
