#include "unpacker/unpacker_command.h"

#include <fstream>

#include "platform/command_line.h"

namespace tavrix {

bool IsWindowsExecutable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[2] = {};
  return file.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

std::vector<std::string> UnpackerArguments(std::string_view commandLine,
                                           std::string_view unpackerFileName,
                                           const std::string& programFolder,
                                           const std::string& launcher) {
  std::vector<std::string> args;
  const bool namedFirst = !unpackerFileName.empty() && commandLine.starts_with(unpackerFileName) &&
                          (commandLine.size() == unpackerFileName.size() ||
                           commandLine[unpackerFileName.size()] == ' ');
  if (namedFirst) {
    args.emplace_back(unpackerFileName);
    for (std::string& arg : platform::SplitCommandLine(commandLine.substr(unpackerFileName.size())))
      args.push_back(std::move(arg));
  } else {
    args = platform::SplitCommandLine(commandLine);
  }
  if (args.empty()) return args;
  // Linux has no "program folder first" search: name the file in that folder outright,
  // so no other program of the same name on the PATH is ever started.
  args[0] = programFolder + args[0];
#ifndef _WIN32
  if (IsWindowsExecutable(args[0])) {
    std::vector<std::string> withLauncher = platform::SplitCommandLine(launcher);
    if (withLauncher.empty()) return args;  // no launcher: let the start fail plainly
    withLauncher.insert(withLauncher.end(), args.begin(), args.end());
    return withLauncher;
  }
#endif
  return args;
}

}  // namespace tavrix
