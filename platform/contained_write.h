// Writing a file below a trusted folder without following links planted inside it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::platform {

enum class ContainedWrite { Written, LinkRefused, Failed };

struct ContainedWriteResult {
  ContainedWrite outcome = ContainedWrite::Failed;
  std::string detail;  // the system's error text, or the component that is a link
  // What a written file left behind, so that it can be taken back: whether a file of that
  // name was there before (and is now replaced), and how many of the last folders on the
  // way this write made.
  bool replaced = false;
  std::size_t foldersMade = 0;
};

// Writes bytes to root/components[0]/.../components[n-1], creating the folders on the way.
// root is trusted as it stands; no component may be empty, ".", ".." or hold a separator.
// A component that exists as a symbolic link (folder or file) is refused. The bytes go to a
// temporary file beside the target, which replaces the target only once it is whole: a
// write that fails (a full disk) leaves no part of a file, keeps the file that was there
// before and removes the folders it made; a hard link elsewhere never gets the text.
ContainedWriteResult WriteFileBelow(const std::string& root, const std::vector<std::string>& components,
                                    std::string_view bytes);

// Takes back a write that succeeded: removes the file unless it replaced one, then the
// folders the write made, as far as they are empty. Links are never followed.
void RemoveWrittenBelow(const std::string& root, const std::vector<std::string>& components,
                        const ContainedWriteResult& written);

}  // namespace tavrix::platform
