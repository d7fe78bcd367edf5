// What the host can say about one extracted file: size, dates, the run bit, its kind and,
// for a Windows program, its version resource.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

struct EntryFacts {
  std::string path;         // the local copy
  std::string name;         // the entry's path inside the installer
  std::uint64_t bytes = 0;
  std::string modified;     // "yyyy.mm.dd hh:mm" of the copy
  std::string listedDate;   // the date the installer holds
  bool executable = false;  // the run bit
  std::string kind;         // "Windows program", "ELF program", "Script", or empty
  std::vector<std::string> version;  // "key: value" lines of a Windows program's version resource
};

// Nothing when no regular file lies at path (a link is not followed).
std::optional<EntryFacts> ReadEntryFacts(const std::string& path, const std::string& name,
                                         const std::string& listedDate);

}  // namespace tavrix
