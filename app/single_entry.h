// The context menu's commands on one entry: run it, open it in an external editor, try to
// open it as an installer of its own in a new instance, show its properties. Each first
// brings the entry's file into the work folder (FetchEntry).
#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/entry_context.h"
#include "extract/entry_facts.h"
#include "settings/centering.h"

namespace tavrix {

// How the program starts other programs. The window gives the desktop's ways; tests record.
struct ProgramStarter {
  // A program and its arguments, detached and without a shell; false when it did not start.
  std::function<bool(const std::vector<std::string>& arguments)> start;
  // The desktop's associated program for a file.
  std::function<bool(const std::string& path)> openWithDesktop;
  // Whether the desktop has such a program; unset counts as yes.
  std::function<bool(const std::string& path)> hasAssociatedProgram;
  // The file shown as text, whatever its type: the stand-in for the system's text editor, so a
  // program is never handed to whatever the desktop runs for its type.
  std::function<bool(const std::string& path, const std::string& name)> openAsText;
  // This program's own executable with arguments (a new instance).
  std::function<bool(const std::vector<std::string>& arguments)> startNewInstance;
  // The external editors dialog for file editor 1 to 3.
  std::function<void(int editor)> configureEditor;
};

// The guard of the entry commands: true for exactly one selected row; for several, the
// information message under severalKey (Msg30 run, Msg33 view, Msg35 properties).
bool OneEntrySelected(OpenContext& context, std::size_t selectedRows, const char* severalKey);

// The row's file as W + N, fetched by one unpacker run unless a copy of the listed size is
// there; nothing when it could not be had (the reason was shown). A fetched copy joins the
// files deleted at close.
std::optional<std::string> FetchEntry(EntryContext& context, std::size_t row);

// An entry's file brought into the work folder, and its name for captions.
struct EntryCopy {
  std::string path;  // W + N
  std::string name;  // N
};

// Run1: a native program or a script with its run bit directly, a Windows program through
// the launcher setting, anything else with the desktop's associated program (without one,
// Msg32 asks whether to go on).
void RunEntry(EntryContext& context, std::size_t row, const ProgramStarter& starter);

// Viewfilenotepad1..3: file editor 1 to 3 with the copy; an editor without a program is
// offered for configuration instead (Msg45).
void ViewEntryInEditor(EntryContext& context, std::size_t row, int editor, const ProgramStarter& starter);

// rytoopen1: the copy checked as an installer and opened in a new instance, or the warning
// ForceISLoad asks for. window: the main window's place for -Pos:.
void TryOpenEntry(EntryContext& context, std::size_t row, const WindowRect& window, const ProgramStarter& starter,
                  const std::function<std::tm()>& now);

// PropertiesDlg1: what the host can say about the copy.
std::optional<EntryFacts> EntryProperties(EntryContext& context, std::size_t row);

}  // namespace tavrix
