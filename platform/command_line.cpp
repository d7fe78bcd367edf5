/*
 * Walks the text once, adding characters to the current argument and closing it at a blank or tab
 * outside quotes.
 */
#include "platform/command_line.h"

namespace tavrix::platform {

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      // An unclosed quote keeps the rest of the text quoted. Setting inArgument here is what lets
      // "" yield an empty argument, and a b"c d" gives a and bc d.
      quoted = !quoted;
      inArgument = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) args.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current.push_back(c);
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(std::move(current));
  return args;
}

}  // namespace tavrix::platform
