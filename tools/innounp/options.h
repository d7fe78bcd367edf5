// The unpacker's command line: one command, its switches, the installer and the names.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tavrix::innounp {

enum class Command { kHelp, kDetails, kList, kExtract, kTest, kEncrypted };

struct Options {
  Command command = Command::kHelp;
  bool embedded = false;   // -m
  bool allCopies = false;  // -a
  bool overwrite = false;  // -y
  bool batch = false;      // -b
  bool noPaths = false;    // -e
  bool exactNames = false; // -l: names are whole paths, byte for byte, never masks
  std::optional<std::string> password;  // -p
  std::optional<std::string> targetDir; // -d
  std::string currentFolder;            // -c
  std::string installer;
  std::vector<std::string> masks;       // names after the installer
  std::vector<std::string> listFiles;   // @file
  std::string error;                    // a switch this tool does not know
};

Options ParseOptions(const std::vector<std::string>& args);

}  // namespace tavrix::innounp
