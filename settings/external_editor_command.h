// How a file is handed to an external editor: the parameters built from the editor's
// template, the program looked up, and the arguments it is started with (no shell).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

// The parameters as text: the quoted file path alone for an empty template; otherwise
// the template with a blank in front (unless it starts with one) and its first "%1"
// replaced by the quoted path, or the quoted path in front when it has no "%1".
std::string EditorParameters(const std::string& commandTemplate, const std::string& filePath);

// The argument list for the program: the template split by the unpacker's quoting
// rules, with the file path put in as one whole piece where the parameters text has
// it, so no name of a file can ever add or split arguments.
std::vector<std::string> EditorArguments(const std::string& program, const std::string& commandTemplate,
                                         const std::string& filePath);

// The program to start: the path as given when it is an executable file, otherwise,
// for a bare name, the executable of that name on searchPath (a PATH-style list).
std::optional<std::string> ResolveEditorProgram(const std::string& program, const std::string& searchPath);

// An unassigned editor, or the default "notepad.exe", stands for the desktop's own
// text editor.
bool UsesDesktopTextEditor(const std::string& program);

// What saving an editor in the editors dialog says.
enum class EditorCheck {
  Ok,
  MissingFields,   // name or path empty (Msg67)
  NotAProgram,     // the file is there but cannot be run (Msg68)
  NotFound,        // no such program (Msg69)
};
EditorCheck CheckEditor(const std::string& name, const std::string& program, const std::string& searchPath);

}  // namespace tavrix
