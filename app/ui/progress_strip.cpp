/*
 * Gauge paints a bar filled in proportion to position over max, in the colours it was given.
 * ProgressStrip holds one gauge. When idle it keeps kIdleHeight with the gauge hidden; when active
 * it grows to the job height and shows the gauge.
 */
#include "app/ui/progress_strip.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrix::ui {

Gauge::Gauge(QWidget* parent) : QWidget(parent) { setObjectName("Gauge1"); }

void Gauge::SetColors(const QColor& fore, const QColor& back) {
  fore_ = fore;
  back_ = back;
  update();
}

void Gauge::SetMax(std::int64_t max) {
  max_ = max;
  update();
}

void Gauge::SetPosition(std::int64_t position) {
  if (position == position_) return;
  position_ = position;
  update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  // If max or position is zero or negative, only the background is painted. This also avoids
  // dividing by zero.
  if (max_ <= 0 || position_ <= 0) return;
  // The share is capped at 1. For example, position 250 with max 1000 fills a quarter of a
  // 200-pixel width, which is 50 pixels.
  const double share = std::min<double>(1.0, static_cast<double>(position_) / static_cast<double>(max_));
  painter.fillRect(QRect(0, 0, static_cast<int>(width() * share), height()), fore_);
}

ProgressStrip::ProgressStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel2");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gauge_ = new Gauge(this);
  layout->addWidget(gauge_);
  setFixedHeight(kIdleHeight);
  gauge_->hide();
}

void ProgressStrip::SetJobHeight(int height) {
  // The job height never falls below the idle height. It takes effect at once only while the strip
  // is active.
  jobHeight_ = std::max(kIdleHeight, height);
  if (active_) setFixedHeight(jobHeight_);
}

void ProgressStrip::SetActive(bool active) {
  active_ = active;
  setFixedHeight(active ? jobHeight_ : kIdleHeight);
  gauge_->setVisible(active);
  // The position is reset on deactivation, so the next job starts with an empty bar.
  if (!active) gauge_->SetPosition(0);
}

}  // namespace tavrix::ui
