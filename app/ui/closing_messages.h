// The window's messages once a close has been asked for: a job that unwinds after the
// close asks nothing and reports nothing; each question takes its safe answer unseen.
#pragma once
#include "core/ports.h"

namespace tavrix::ui {

class ClosingMessages final : public MessagePort {
 public:
  ClosingMessages(MessagePort& shown, const bool& closing) : shown_(shown), closing_(closing) {}

  int MsgDlg(const MessageRequest& request) override {
    if (!closing_) return shown_.MsgDlg(request);
    if (request.showChoices) return request.defaultChoice;  // the stored end action stays
    if (request.buttons & MsgButton::Cancel) return MsgResult::Cancel;
    if (request.buttons & MsgButton::No) return MsgResult::No;
    // Before Abort: beside Ok, Abort shows the log or ends the program.
    if (request.buttons & MsgButton::Ok) return MsgResult::Ok;
    if (request.buttons & MsgButton::Abort) return MsgResult::Abort;
    return MsgResult::Cancel;
  }

 private:
  MessagePort& shown_;
  const bool& closing_;
};

}  // namespace tavrix::ui
