// The start-up and close steps of the main window that need no window: parameters into the
// shared state, the work folder, the unpacker choice, and the clean-up at close.
#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "core/ports.h"
#include "app/startup_parameters.h"
#include "settings/language_texts.h"

namespace tavrix {

// Takes "-WDir:" as the work folder (with a trailing separator added when missing, so
// that names appended to it stay inside it). An empty value is ignored.
void ApplyWorkFolderParameter(const StartupParameters& params, AppState& state);

// Creates the work folder unless one is set. On failure sets BusyFlag and shows Msg47;
// returns false then.
bool PrepareWorkFolder(AppState& state, const std::string& tempFolder, const std::tm& now,
                       MessagePort& messages, const LanguageTexts& texts);

// Chooses UnpackerFileName and returns the download command's caption. When no unpacker
// is there: sets BusyFlag, shows Msg21 and returns nothing.
std::optional<std::string> PrepareUnpacker(AppState& state, const std::string& customName,
                                           MessagePort& messages, const LanguageTexts& texts);

// Whether the installer of parameter 1 is opened at start: it exists and so does the
// unpacker in the program folder.
bool OpensAtStartup(const StartupParameters& params, const AppState& state);
// Parameter 1 names a file that is not there: says so (Msg70, or that it is a folder) and
// returns true.
bool ReportMissingInstaller(const StartupParameters& params, MessagePort& messages, const LanguageTexts& texts);

// Whether a folder lies inside the user's work area (its parent, with links resolved, is
// the area or below it): the only place work folders are ever made. The
// folder's own name may be a link; removing it never follows the link.
bool IsInsideWorkArea(const std::string& folder, const std::string& tempFolder);

// The file clean-up at close: the temporary files, code.txt and CompiledCode.bin, the work
// folder with everything in it, and the user's work area when empty. Silent.
// A work folder outside the work area (a mistyped "-WDir:") is left alone, files and all.
void DeleteWorkFiles(AppState& state, const std::string& tempFolder);

}  // namespace tavrix
