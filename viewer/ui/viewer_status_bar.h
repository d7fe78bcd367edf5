// The viewer's status bar (StatusBar1): seven painted panels, the caption right-aligned.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

namespace tavrix::ui {

// Panels are addressed by index; setters ignore an index outside 0 to kPanels-1, and getters
// return an empty string for it.
class ViewerStatusBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanels = 7;
  // Shows the shortened length, with the exact character count as its hint.
  static constexpr int kLengthPanel = 3;
  // Takes the width the other panels leave and is drawn right-aligned.
  static constexpr int kCaptionPanel = 5;

  explicit ViewerStatusBar(QWidget* parent = nullptr);

  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  void SetHint(int panel, const QString& hint);
  QString Hint(int panel) const;
  QRect PanelRect(int panel) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int PanelWidth(int panel) const;

  std::array<QString, kPanels> texts_;
  std::array<QString, kPanels> hints_;
};

}  // namespace tavrix::ui
