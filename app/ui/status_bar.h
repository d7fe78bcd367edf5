// The main window's status bar (StatusBar1): seven painted panels and the optional "Enc".
#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "core/ports.h"

namespace tavrix::ui {

class MainStatusBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanels = StatusPanel::Count;

  explicit MainStatusBar(QWidget* parent = nullptr);

  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  void SetHint(int panel, const QString& hint);
  QString Hint(int panel) const;
  void SetIndent(int panel, int indent);
  // The "Enc" panel after the version panel, for encrypted installers.
  void ShowEncryptionPanel(bool shown);
  bool EncryptionPanelShown() const { return encShown_; }
  int VisiblePanels() const { return encShown_ ? kPanels : kPanels - 1; }
  // The rectangle a panel takes, for painting, hints and clicks.
  QRect PanelRect(int panel) const;

  QSize sizeHint() const override;
  // Room for every panel at its least width, the same whatever the panels say: the
  // window is never made so small that panels are cut off, and no status text ever
  // widens it (a panel too narrow for its text shortens the text).
  QSize minimumSizeHint() const override;

 signals:
  // A click on the version or "Enc" panel: the setup properties.
  void versionPanelClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int PanelAt(const QPoint& pos) const;
  int PanelWidth(int panel) const;

  std::array<QString, kPanels> texts_;
  std::array<QString, kPanels> hints_;
  std::array<int, kPanels> indents_{5, 7, 7, 7, 7, 7, 5, 7};
  bool encShown_ = false;
};

}  // namespace tavrix::ui
