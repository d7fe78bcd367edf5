// The per-instance work folder below the temporary folder: created safely, removed whole.
#pragma once
#include <ctime>
#include <string>

namespace tavrix {

// tempFolder + "Tavrix-<user id>": each user has an area of their own, so no other user
// can take the name first and lock everyone else out.
std::string WorkArea(const std::string& tempFolder);

// "dd.mm.yy-hh.mm.ss" of a local time.
std::string WorkFolderName(const std::tm& localTime);

// Creates the work area + "/" + the time's name (plus "-2", "-3"... when taken) and
// returns it with a trailing separator; empty on failure, with the reason in error.
// The folders are the user's own with mode 0700; an area that is a link or
// belongs to someone else is refused, and an existing name is never reused, so no link
// planted in the temporary folder is ever followed.
std::string CreateFreshWorkFolder(const std::string& tempFolder, const std::tm& localTime,
                                  std::string* error = nullptr);

// Deletes a file, or a folder with everything in it. Links are removed, never followed.
// Failures are silent.
void RemoveTree(const std::string& path);

// Removes the work area when it holds nothing.
void RemoveTavrixFolderWhenEmpty(const std::string& tempFolder);

}  // namespace tavrix
