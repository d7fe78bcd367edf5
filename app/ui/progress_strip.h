// The thin progress strip above the status bar: Gauge1 inside Panel2, 2 pixels high when
// idle and the gauge panel height while a job runs.
#pragma once
#include <QColor>
#include <QWidget>
#include <cstdint>

namespace tavrix::ui {

class Gauge : public QWidget {
  Q_OBJECT
 public:
  explicit Gauge(QWidget* parent = nullptr);
  void SetColors(const QColor& fore, const QColor& back);
  void SetMax(std::int64_t max);
  void SetPosition(std::int64_t position);
  std::int64_t Max() const { return max_; }
  std::int64_t Position() const { return position_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fore_{Qt::black}, back_{Qt::white};
  std::int64_t max_ = 100, position_ = 0;
};

class ProgressStrip : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressStrip(QWidget* parent = nullptr);
  Gauge* gauge() const { return gauge_; }
  // Height while a job runs (the settings' GaugePanelHeight); the idle height is 2 pixels.
  void SetJobHeight(int height);
  // Shown at job height, or back to the idle strip.
  void SetActive(bool active);
  bool Active() const { return active_; }

  static constexpr int kIdleHeight = 2;

 private:
  Gauge* gauge_;
  int jobHeight_ = 4;
  bool active_ = false;
};

}  // namespace tavrix::ui
