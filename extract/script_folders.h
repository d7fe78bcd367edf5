// The [Dirs] folders of an extraction: made below the destination as the files' folders
// are ({app}\data as {app}/data), empty ones too, never outside it.
#pragma once
#include <string>
#include <vector>

namespace tavrix {

struct FoldersMade {
  std::vector<std::string> made;     // host paths of the folders made or already there
  std::vector<std::string> refused;  // names that would leave the destination, or meet a link or a file
};

// folder ends with "/"; names as the script writes them.
FoldersMade MakeScriptFolders(const std::string& folder, const std::vector<std::string>& names);

}  // namespace tavrix
