/*
 * Holds the open's decisions that need no unpacker run: reading ForceISLoad, building the
 * not-an-installer warning, spotting paths that cannot be opened, mapping the warning's answer,
 * and classifying drops. The warning's extra buttons feed ReadGateAnswer, where Ignore becomes a
 * forced open and Abort closes the program. Any other answer refuses the file.
 */
#include "app/open_gate.h"

#include <filesystem>
#include <system_error>

#include "app/open_pipeline.h"
#include "core/ascii_text.h"
#include "settings/language_texts.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

// For example, 5 or -1 reads as 0, the strictest mode.
int GateMode(int forceISLoad) { return forceISLoad >= 0 && forceISLoad <= 2 ? forceISLoad : 0; }

MessageRequest NotInstallerWarning(OpenEntry entry, int forceISLoad, const LanguageTexts& texts) {
  const bool startUp = entry == OpenEntry::StartUp;
  const bool ignore = GateMode(forceISLoad) == 1;
  MessageRequest request = OkMessage(texts.Get(kOpenedFileNotAnInstaller), MsgKind::Warning, texts);
  // At start-up an Abort button captioned Exit is added, which ReadGateAnswer turns into
  // CloseProgram.
  if (startUp) {
    request.buttons |= MsgButton::Abort;
    request.captions.push_back(texts.Get(kButtonExit));
  }
  // Mode 1 adds Ignore; in mode 2 the pipeline never shows this warning, since it opens without
  // checking.
  if (ignore) {
    request.buttons |= MsgButton::Ignore;
    request.captions.push_back(texts.Get(kButtonIgnore));
  }
  return request;
}

std::optional<MessageRequest> UnopenablePathMessage(const std::string& path, const LanguageTexts& texts) {
  std::error_code error;
  // When status fails, exists() on its result is false, so such a path is reported as missing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status))
    return OkMessage(FillPattern(texts.Get(kPathIsAFolder), {path}), MsgKind::Error, texts);
  if (!std::filesystem::exists(status))
    return OkMessage(FillPattern(texts.Get(kFileDoesNotExist), {path}), MsgKind::Error, texts);
  return std::nullopt;
}

GateAnswer ReadGateAnswer(int result) {
  if (result == MsgResult::Ignore) return GateAnswer::OpenForced;
  if (result == MsgResult::Abort) return GateAnswer::CloseProgram;
  return GateAnswer::Refuse;
}

DropAction ClassifyDrop(const std::vector<std::string>& paths, bool busy,
                        const std::function<bool(const std::string&)>& isFolder) {
  if (paths.empty()) return DropAction::None;
  // More than one item, or one folder, goes to the search window even while busy.
  if (paths.size() > 1 || isFolder(paths.front())) return DropAction::Search;
  if (busy) return DropAction::Busy;
  const std::string& path = paths.front();
  const std::size_t slash = path.find_last_of('/');
  // Only the part after the last "/" is tested, lowercased; for example, "/x/Setup.EXE" gives
  // "setup.exe".
  const std::string name = AsciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
  const std::size_t dot = name.rfind('.');
  // The text from the last dot must be exactly ".exe", so "a.exe.txt" is refused, while
  // "data-0.bin.old" still passes the "-0.bin" test.
  const bool exe = dot != std::string::npos && name.compare(dot, std::string::npos, ".exe") == 0;
  if (!exe && name.find("-0.bin") == std::string::npos) return DropAction::Unsupported;
  return DropAction::Open;
}

void ShowInformation(MessagePort& messages, const LanguageTexts& texts, std::string_view key) {
  messages.MsgDlg(OkMessage(texts.Get(key), MsgKind::Information, texts));
}

}  // namespace tavrix
