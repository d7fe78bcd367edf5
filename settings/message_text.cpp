/*
 * Holds the window-free parts of the message dialog. It prepares a language-file text for display
 * and splits it into lines. It also maps a set of button bits to their order, their Enter and Esc
 * buttons, and the result codes of buttons, the close box and the action choices.
 */
#include "settings/message_text.h"

#include <utility>

#include "settings/message_keys.h"

namespace tavrix {

std::string PrepareMessageText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by n or N is converted, and it is converted wherever it stands: a
    // path such as C:\new breaks after "C:".
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  // Trimming runs after conversion, so a text ending in backslash-n loses the CR LF it produced.
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' ||
                          out.back() == '\n'))
    out.pop_back();
  return out;
}

std::vector<std::string> MessageLines(std::string_view text) {
  // The result starts with one empty line, so an empty text gives one empty line and a text ending
  // in a break gives an empty last line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

MessageRequest OkMessage(std::string text, MsgKind kind, const LanguageTexts& texts) {
  MessageRequest request;
  request.text = std::move(text);
  request.kind = kind;
  request.buttons = MsgButton::Ok;
  request.captions = {texts.Get(kButtonOk)};
  return request;
}

std::vector<unsigned> ButtonsInOrder(unsigned buttons) {
  std::vector<unsigned> present;
  // Single bits are walked from Yes up to Help, so the order follows the bit values and any bit
  // outside that span is ignored.
  for (unsigned bit = MsgButton::Yes; bit <= MsgButton::Help; bit <<= 1)
    if (buttons & bit) present.push_back(bit);
  return present;
}

int ButtonResult(unsigned button) {
  switch (button) {
    case MsgButton::Yes: return MsgResult::Yes;
    case MsgButton::No: return MsgResult::No;
    case MsgButton::Ok: return MsgResult::Ok;
    case MsgButton::Cancel: return MsgResult::Cancel;
    case MsgButton::Abort: return MsgResult::Abort;
    case MsgButton::Retry: return MsgResult::Retry;
    case MsgButton::Ignore: return MsgResult::Ignore;
    case MsgButton::All: return MsgResult::All;
    case MsgButton::NoToAll: return MsgResult::NoToAll;
    case MsgButton::YesToAll: return MsgResult::YesToAll;
    default: return 0;
  }
}

unsigned DefaultButton(unsigned buttons) {
  for (unsigned b : {MsgButton::Ok, MsgButton::Yes, MsgButton::Retry})
    if (buttons & b) return b;
  return 0;
}

unsigned CancelButton(unsigned buttons) {
  for (unsigned b : {MsgButton::Cancel, MsgButton::No, MsgButton::Ok})
    if (buttons & b) return b;
  return 0;
}

int CloseBoxResult(unsigned buttons) {
  return (buttons & MsgButton::Cancel) ? MsgResult::Cancel : MsgResult::No;
}

int ChoiceResult(int selectedChoice) {
  // Values outside 1 to 4, such as 0 or -1, read as 4.
  return selectedChoice >= 1 && selectedChoice <= 4 ? selectedChoice : 4;
}

}  // namespace tavrix
