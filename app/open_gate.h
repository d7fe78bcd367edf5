// The decisions of an open that need no unpacker: the identification gate's dialog and
// verdict, and the rules for files dropped on the main window.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"

namespace tavrix {

enum class OpenEntry;
class LanguageTexts;

// ForceISLoad as the gate reads it: 0 refuse, 1 refuse but offer Ignore, 2 no check.
// Values outside 0 to 2 read as 0.
int GateMode(int forceISLoad);

// The Msg48 warning with the buttons of the entry point: OK, Exit at start-up, and
// Ignore when ForceISLoad is 1. Exit is the Abort button captioned MsgDlgBtn8.
MessageRequest NotInstallerWarning(OpenEntry entry, int forceISLoad, const LanguageTexts& texts);

// A path no open can take, whatever the gate's mode: the error that says it does not exist
// (Msg70) or is a folder, with the path. Nothing for a file, which the gate then judges.
std::optional<MessageRequest> UnopenablePathMessage(const std::string& path, const LanguageTexts& texts);

// What the answer to that warning asks for (never Open: the file stays refused).
enum class GateAnswer { Open, Refuse, OpenForced, CloseProgram };
GateAnswer ReadGateAnswer(int result);

// An information message with the text of key: the open's notes ("Please wait...").
void ShowInformation(MessagePort& messages, const LanguageTexts& texts, std::string_view key);

// What a drop on the main window does.
enum class DropAction { None, Search, Busy, Unsupported, Open };
// Several items or one folder go to the installer search; one file is refused while busy,
// refused unless it is an ".exe" or its name holds "-0.bin" (letter case aside), else opened.
DropAction ClassifyDrop(const std::vector<std::string>& paths, bool busy,
                        const std::function<bool(const std::string&)>& isFolder);

}  // namespace tavrix
