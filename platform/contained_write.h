// Writing a file below a trusted folder without following links planted inside it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::platform {

enum class ContainedWrite { Written, LinkRefused, Failed };

struct ContainedWriteResult {
  ContainedWrite outcome = ContainedWrite::Failed;
  std::string detail;  // the system's error text, or the component that is a link
};

// Writes bytes to root/components[0]/.../components[n-1], creating the folders on the way.
// root is trusted as it stands; no component may be empty, ".", ".." or hold a separator.
// A component that exists as a symbolic link (folder or file) is refused; an existing
// file is replaced, never written through, so a hard link elsewhere keeps its content.
ContainedWriteResult WriteFileBelow(const std::string& root, const std::vector<std::string>& components,
                                    std::string_view bytes);

}  // namespace tavrix::platform
