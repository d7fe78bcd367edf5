// What info and search say of an opened installer: its version, application, and the
// file count and size the window's status bar shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "contents/setup_details.h"

namespace tavrix::cli {

struct InstallerFacts {
  SetupDetails details;
  bool detailsRead = false;  // the details run ended well; otherwise its facts are unknown
  std::string version;       // "5.5.0": as the script names it, else as the unpacker detected it
  bool unicode = false;
  std::string application;   // "name version" as the window's title shows it; empty: none known
  // The entries of the listing (the installer's files and the reconstructed script, with
  // --embedded the embedded files too): the window's "Files:" and "Size:" panels.
  std::uint64_t fileCount = 0, bytes = 0;
};

// Runs the details once more (kept whole for their facts) on the opened installer.
InstallerFacts ReadInstallerFacts(CliSession& session);

// The unpacker's count that follows "text" in the details ("-" when it printed none).
std::optional<std::uint64_t> DetailsCount(const std::string& text);

}  // namespace tavrix::cli
