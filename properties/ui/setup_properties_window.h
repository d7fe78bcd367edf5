// The setup properties window (TForm10): the installer's facts and its signature check.
#pragma once
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "contents/setup_details.h"
#include "properties/file_trust.h"
#include "settings/language_texts.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QThread;
class QTimer;

namespace tavrix::ui {

class SetupPropertiesWindow : public QDialog {
  Q_OBJECT
 public:
  SetupPropertiesWindow(const LanguageTexts& texts, QWidget* parent = nullptr);
  ~SetupPropertiesWindow() override;

  // Fills the window for one showing. With verify, the signature group shows "please
  // wait" and Timer1 starts the check once the window is up.
  void Prepare(const PropertiesDetails& details, const std::string& installerPath, bool verify);
  // Where trusted roots come from (empty: the system's store); for tests.
  void SetTrustAnchors(TrustAnchors anchors) { anchors_ = std::move(anchors); }

  QString ResultText() const;
  bool Checking() const { return checker_ != nullptr; }

 signals:
  void checkFinished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyTexts();
  void StartCheck();
  void ShowResult(const QString& text);
  void WaitForCheck();

  const LanguageTexts& texts_;
  QGroupBox *details_, *signature_;
  std::array<QLabel*, 6> lines_;
  QLabel* result_;
  QPushButton* ok_;
  QTimer* timer1_;
  QThread* checker_ = nullptr;
  std::string path_;
  TrustAnchors anchors_;
  int generation_ = 0;  // a result from an earlier showing is dropped
};

}  // namespace tavrix::ui
