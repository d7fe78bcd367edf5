// The one message dialog: a coloured header, a white message area, a grey button band and
// optionally the four action choices offered at the end of an extraction.
#pragma once
#include <QDialog>
#include <vector>

#include "core/ports.h"
#include "settings/language_texts.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrix::ui {

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  // Builds and places the whole dialog; nothing is shown until Run() (or show()).
  MessageDialog(const MessageRequest& request, const LanguageTexts& texts, QWidget* owner);

  // Plays the kind's sound, shows the dialog modally and returns the result: the pressed
  // button's code, or with choices shown the chosen action (4 when none is selected).
  int Run();

  // The parts, for callers that inspect the dialog before or after it runs.
  QLabel* Header() const { return header_; }
  QLabel* Message() const { return message_; }
  QWidget* Band() const { return band_; }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }
  QPushButton* ButtonFor(unsigned buttonBit) const;
  QRadioButton* Choice(int number) const;  // 1 to 4; nullptr without choices

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;  // the close box

 private:
  void BuildButtons(const MessageRequest& request);
  void CentreButtons(int top);
  int RowWidth() const;
  void Place(QWidget* owner);
  void Press(unsigned buttonBit);
  void Finish(int code);

  MsgKind kind_;
  unsigned buttonSet_;
  bool showChoices_;
  QLabel* header_ = nullptr;
  QLabel* message_ = nullptr;
  QWidget* band_ = nullptr;
  std::vector<QPushButton*> buttons_;
  std::vector<unsigned> buttonBits_;
  QButtonGroup* choices_ = nullptr;
  std::vector<QRadioButton*> choiceButtons_;
};

// The GUI side of the message port: each call builds, runs and destroys one dialog, owned
// by the top-level window whose object name the request gives, else by the default owner
// (the main window), so that no message floats parentless on some screen.
class QtMessagePort final : public MessagePort {
 public:
  explicit QtMessagePort(const LanguageTexts& texts, QWidget* defaultOwner = nullptr)
      : texts_(texts), defaultOwner_(defaultOwner) {}
  int MsgDlg(const MessageRequest& request) override;

 private:
  const LanguageTexts& texts_;
  QWidget* defaultOwner_;
};

}  // namespace tavrix::ui
