// What the main window's view commands hand the viewer: the script, [Registry] as .reg
// text, [INI] as dumped files, [Code] decompiled, and a file taken from the installer.
#pragma once
#include <optional>
#include <string>

#include "app/app_state.h"
#include "script/code_section.h"
#include "script/dump_inputs.h"
#include "settings/ini_image.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "viewer/view_content.h"

namespace tavrix {

// Text as the viewer's editor takes it (UTF-8): a UTF-8 byte-order mark is dropped and the
// text kept; other text is taken from the system's ANSI code page unless utf8 says the
// script was re-decoded into UTF-8 already.
std::string DisplayText(std::string bytes, bool utf8);

// The Extract dialog's choices the [Registry] and [INI] views read: its destination and
// folder name (the folder that stands for {app} and the other constant folders) and its
// "{app} folder only" choice.
struct ViewFolderChoice {
  std::string destination;
  std::string folderName;
  bool appOnly = false;
  std::optional<std::string> language;  // the dialog's language, when its filter is chosen
  // The constant folders as a default Windows names them ({app}: DefaultDirName) rather
  // than below the destination: what the terminal shows unless given a folder.
  bool windowsForm = false;
};
// The choice as the Extract dialog would start with it: its stored destination and mode,
// and the first folder-name suggestion.
ViewFolderChoice StoredViewFolder(const IniImage& settings, bool privateMode, const std::string& homeFolder,
                                  const ScriptState& script);
DumpInputs ViewDumpInputs(const ScriptState& script, const ViewFolderChoice& choice);

ViewerContent ScriptView(const ScriptState& script);
// The export's text, or the Msg37 text when the section yields nothing.
ViewerContent RegistryView(const ScriptState& script, const ViewFolderChoice& choice, const LanguageTexts& texts);
// The dump's text, or the Msg38 text when the section yields nothing.
ViewerContent IniView(const ScriptState& script, const ViewFolderChoice& choice, const LanguageTexts& texts);
// A decompiled listing with the assembler colouring, or a failure's message (Msg39, Msg40
// and what follows it) with the INI colouring and no strings list.
ViewerContent CodeView(const CachedCode& code);

// What the [Code] job works on: the loaded installer, the work folder, the decompiler in the
// program's folder with the stop flag, and the literals' code page as chosen in the settings
// (none: the installer's first language's).
CodeSectionInputs CodeInputs(const AppState& state, const CustomSettings& settings,
                             int timeLimitMs = kDecompileTimeLimitMs);

}  // namespace tavrix
