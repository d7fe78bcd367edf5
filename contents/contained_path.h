// Maps a path inside an installer onto a host folder without ever leaving that folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

// base + the installer path with its backslashes turned into the host separator. Nothing
// when the path could leave base or name something odd: empty, absolute, a "." or ".."
// component, an empty component, a control character (NUL included). A "/" inside an
// installer name counts as a separator, so it is checked like any other component. base
// must end with a separator.
std::optional<std::string> ContainedPath(const std::string& base, std::string_view installerPath);

// The contained path when a regular file lies there and no component on the way from base
// (the file itself included) is a symbolic link; nothing otherwise.
std::optional<std::string> ContainedRegularFile(const std::string& base, std::string_view installerPath);

// The last component of an installer path (after the last backslash), or nothing when it
// is no plain file name: empty, "." or "..", or holding "/" or a control character.
std::optional<std::string> PlainFileName(std::string_view installerPath);

}  // namespace tavrix
