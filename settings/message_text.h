// Message texts and button rules of the message dialog that need no window.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "settings/language_texts.h"

namespace tavrix {

// Backslash-n and backslash-N (as typed in a language file) become CR LF; trailing blanks
// and line breaks are removed.
std::string PrepareMessageText(std::string_view text);
// The lines of a prepared text (CR LF, LF or CR end a line).
std::vector<std::string> MessageLines(std::string_view text);

// A message with the single OK button, its caption in the current language.
MessageRequest OkMessage(std::string text, MsgKind kind, const LanguageTexts& texts);

// The buttons present, as bits, in their fixed left-to-right order.
std::vector<unsigned> ButtonsInOrder(unsigned buttons);
// The result code of a button bit; 0 for Help, which closes nothing.
int ButtonResult(unsigned button);
// Enter presses OK, else Yes, else Retry; Esc presses Cancel, else No, else OK. 0: none.
unsigned DefaultButton(unsigned buttons);
unsigned CancelButton(unsigned buttons);
// Closing by the close box: Cancel's code when there is a Cancel button, else No's.
int CloseBoxResult(unsigned buttons);
// With the action choices shown, the result is the selected choice, 4 when none is.
int ChoiceResult(int selectedChoice);

}  // namespace tavrix
