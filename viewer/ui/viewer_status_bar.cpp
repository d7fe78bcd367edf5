/*
 * Draws the viewer's status line as kPanels panels, working out every panel rectangle again on
 * each paint from the stored texts. Texts and hints are set by panel index, and hints appear as
 * tooltips over their panels. PanelRect lays the panels out from left to right: each fixed panel
 * is as wide as its text plus indents, but never below its minimum, and the caption panel takes
 * the rest.
 */
#include "viewer/ui/viewer_status_bar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "settings/colors.h"

namespace tavrix::ui {

namespace {

// Least widths, so the panels jump little while the caret moves. The caption panel takes
// what the others leave.
constexpr std::array<int, ViewerStatusBar::kPanels> kMinWidths{80, 85, 85, 90, 90, 0, 70};

// The first and last panels are indented 5 px, the others 7 px.
int Indent(int panel) { return panel == 0 || panel == ViewerStatusBar::kPanels - 1 ? 5 : 7; }

// Darkens a colour by the given percent using DarkenColor.
QColor Shade(const QColor& color, int percent) {
  const Rgb rgb = DarkenColor(Rgb{color.red(), color.green(), color.blue()}, percent);
  return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

ViewerStatusBar::ViewerStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar1");
}

void ViewerStatusBar::SetText(int panel, const QString& text) {
  // An out-of-range panel or an unchanged text causes no repaint.
  if (panel < 0 || panel >= kPanels || texts_[panel] == text) return;
  texts_[panel] = text;
  update();
}

QString ViewerStatusBar::Text(int panel) const {
  return panel >= 0 && panel < kPanels ? texts_[panel] : QString();
}

void ViewerStatusBar::SetHint(int panel, const QString& hint) {
  if (panel >= 0 && panel < kPanels) hints_[panel] = hint;
}

QString ViewerStatusBar::Hint(int panel) const {
  return panel >= 0 && panel < kPanels ? hints_[panel] : QString();
}

QSize ViewerStatusBar::sizeHint() const { return {600, fontMetrics().height() + 8}; }

int ViewerStatusBar::PanelWidth(int panel) const {
  // A 50 px text in panel 1 needs 50 + 14 + 6 = 70 px, which is below 85, so the panel is 85 px
  // wide.
  return std::max(kMinWidths[panel], fontMetrics().horizontalAdvance(texts_[panel]) + 2 * Indent(panel) + 6);
}

QRect ViewerStatusBar::PanelRect(int panel) const {
  if (panel < 0 || panel >= kPanels) return {};
  int fixed = 0;
  for (int i = 0; i < kPanels; ++i)
    if (i != kCaptionPanel) fixed += PanelWidth(i);
  // The caption keeps at least its own text width; when the window is narrower, the panels run
  // past its right edge.
  const int caption = std::max(PanelWidth(kCaptionPanel), width() - fixed);
  int left = 0;
  for (int i = 0; i < panel; ++i) left += i == kCaptionPanel ? caption : PanelWidth(i);
  return QRect(left, 0, panel == kCaptionPanel ? caption : PanelWidth(panel), height());
}

void ViewerStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Button);
  // The background is 1% darker than the button colour and the borders 13% darker.
  painter.fillRect(rect(), Shade(face, 1));
  painter.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i < kPanels; ++i) {
    const QRect r = PanelRect(i);
    painter.save();
    painter.setPen(Shade(face, 13));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.restore();
    // The caption is right-aligned with a 6 px margin; the other panels are left-aligned.
    if (i == kCaptionPanel)
      painter.drawText(r.adjusted(Indent(i), 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, texts_[i]);
    else
      painter.drawText(r.adjusted(Indent(i), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
  }
}

bool ViewerStatusBar::event(QEvent* event) {
  // Shows the hint of the first panel under the pointer that has one; otherwise it hides any
  // tooltip and takes the event.
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 0; i < kPanels; ++i)
      if (PanelRect(i).contains(help->pos()) && !hints_[i].isEmpty()) {
        QToolTip::showText(help->globalPos(), hints_[i], this);
        return true;
      }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace tavrix::ui
