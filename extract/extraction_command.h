// The unpacker's extraction command: switches for embedded files, password and batch mode,
// the destination, the installer, and the list file or the {app} folder when used.
#pragma once
#include <optional>
#include <string>

namespace tavrix {

// Whether the command names a list file, and whether it takes only the {app} folder.
struct ExtractionShape {
  bool listFile = false;
  bool appOnly = false;
};

struct ExtractionCommandInput {
  std::string unpacker;      // bare file name of the unpacker
  std::string installer;     // full path
  std::string folder;        // destination, ending with the host separator
  std::string listFilePath;  // the work folder's FilesList.txt
  bool withEmbedded = false; // the installer's internal embedded files too
  bool passwordEnabled = false;
  std::string password;
};

// Nothing when a path or the password holds a double quote: it would end its quoted
// argument and hand the rest to the unpacker as switches of its own.
std::optional<std::string> ExtractionCommand(const ExtractionCommandInput& input,
                                             ExtractionShape shape);

// Shown instead of running when the password cannot be passed.
std::string UnquotablePasswordMessage();

}  // namespace tavrix
