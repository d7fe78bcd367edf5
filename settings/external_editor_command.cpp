/*
 * Builds an external editor's command from its template. MarkedParameters puts a one-byte mark
 * where the path belongs. EditorParameters swaps the path into that text, while EditorArguments
 * splits the text first and swaps the path into the piece holding the mark. ResolveEditorProgram
 * finds the program, searching the given path list for a bare name, and CheckEditor turns the
 * outcome into the dialog's verdict.
 */
#include "settings/external_editor_command.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/command_line.h"
#include "settings/shell_integration.h"

namespace tavrix {

namespace fs = std::filesystem;

namespace {

constexpr char kFileMark = '\x01';  // stands for the file path while the template is split

// The template as the parameters text would read, with kFileMark where the path goes.
std::string MarkedParameters(std::string commandTemplate) {
  // Mark bytes already in the template are removed, so the only mark left is the one added below
  // and later searches find that one.
  std::erase(commandTemplate, kFileMark);
  const std::string mark = "\"" + std::string(1, kFileMark) + "\"";
  if (commandTemplate.empty()) return mark;
  // Examples: "-n %1" becomes ` -n "<mark>"`, and "-r" becomes `"<mark>" -r`. Only the first "%1"
  // is replaced.
  if (commandTemplate.front() != ' ') commandTemplate.insert(0, " ");
  const std::size_t at = commandTemplate.find("%1");
  if (at == std::string::npos) return mark + commandTemplate;
  return commandTemplate.replace(at, 2, mark);
}

bool IsExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string EditorParameters(const std::string& commandTemplate, const std::string& filePath) {
  std::string text = MarkedParameters(commandTemplate);
  // Every branch of MarkedParameters inserts the mark, so at is found.
  const std::size_t at = text.find(kFileMark);
  return text.replace(at, 1, filePath);
}

std::vector<std::string> EditorArguments(const std::string& program, const std::string& commandTemplate,
                                         const std::string& filePath) {
  std::vector<std::string> arguments{program};
  for (std::string& argument : platform::SplitCommandLine(MarkedParameters(commandTemplate))) {
    // The path is put in after splitting, so blanks or quotes in it cannot make more pieces.
    if (const std::size_t at = argument.find(kFileMark); at != std::string::npos)
      argument.replace(at, 1, filePath);
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::optional<std::string> ResolveEditorProgram(const std::string& program, const std::string& searchPath) {
  if (program.empty()) return std::nullopt;
  // A program holding '/' is taken as a path and tested directly; the search path is not used.
  if (program.find('/') != std::string::npos)
    return IsExecutableFile(program) ? std::optional<std::string>(program) : std::nullopt;
  return FindProgramOnPath(program, searchPath);
}

bool UsesDesktopTextEditor(const std::string& program) {
  if (program.empty()) return true;
  std::string lower = program;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Letter case is ignored, so "Notepad.EXE" also counts as the desktop editor.
  return lower == "notepad.exe";
}

EditorCheck CheckEditor(const std::string& name, const std::string& program, const std::string& searchPath) {
  if (name.empty() || program.empty()) return EditorCheck::MissingFields;
  // The dialog offers "notepad.exe" for the system's text editor, so it is accepted as such.
  if (UsesDesktopTextEditor(program) || ResolveEditorProgram(program, searchPath)) return EditorCheck::Ok;
  std::error_code error;
  // NotAProgram is only for a path that exists but failed the executable-file test. A bare name
  // not found on the search path always gives NotFound.
  const bool there = program.find('/') != std::string::npos && fs::exists(program, error);
  return there ? EditorCheck::NotAProgram : EditorCheck::NotFound;
}

}  // namespace tavrix
