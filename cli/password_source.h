// The password of an encrypted installer: from a file, or typed at the terminal without
// echo. Never from the command line or the environment, where other users can read it.
#pragma once
#include <optional>
#include <string>

namespace tavrix::cli {

// The file's first line (without its line end); none when the file cannot be read.
std::optional<std::string> PasswordFromFile(const std::string& path);
// Asks on the controlling terminal; none when there is no terminal.
std::optional<std::string> PasswordFromTerminal(const std::string& prompt);

}  // namespace tavrix::cli
