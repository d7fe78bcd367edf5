// Files an extraction would write over: the existing files of the destination that rows of
// the installer are written to, and the free name a renamed copy takes instead.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

class FileList;

// Where each row lands below folder (ending with the host separator), as the unpacker
// writes it; rows whose path could leave the folder are left out (the unpacker refuses them).
struct RowTarget {
  std::size_t row;
  std::string path;  // host path below folder
};
std::vector<RowTarget> RowTargets(const std::string& folder, const FileList& list, const std::vector<std::size_t>& rows);

// The targets something already lies at (a file, a folder or a link).
std::vector<RowTarget> ExistingTargets(const std::vector<RowTarget>& targets);

// Whether path lies below folder (ending with "/") with no symbolic link among the folders
// on the way: a renamed copy is put there only then.
bool NoLinkOnTheWay(const std::string& folder, const std::string& path);

// "name$N.ext" beside path, N the first number from 1 at which nothing lies; a name
// without an extension (or a dot file) takes "$N" at its end.
std::string FreeRenamedPath(const std::string& path);

}  // namespace tavrix
