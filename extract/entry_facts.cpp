/*
 * Gathers what the host knows of one extracted file into an EntryFacts for display: lstat data,
 * the run permission, its first bytes and, for a Windows program only, its version resource. The
 * helpers turn the time and the version numbers into text.
 */
#include "extract/entry_facts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "contents/version_resource.h"

namespace tavrix {

namespace {

std::string FileKind(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char bytes[4] = {};
  in.read(bytes, sizeof bytes);
  const std::string start(bytes, static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  if (start.starts_with("MZ")) return "Windows program";
  if (start == "\x7f" "ELF") return "ELF program";
  if (start.starts_with("#!")) return "Script";
  return {};
}

std::string LocalTimeText(std::time_t time) {
  std::tm local{};
  // localtime_r fills the local struct, so the formatting does not share localtime's static
  // buffer.
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d %H:%M", &local);
  return text;
}

std::string VersionText(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
         std::to_string(ls & 0xFFFF);
}

}  // namespace

std::optional<EntryFacts> ReadEntryFacts(const std::string& path, const std::string& name,
                                         const std::string& listedDate) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  EntryFacts facts;
  facts.path = path;
  facts.name = name;
  facts.bytes = static_cast<std::uint64_t>(info.st_size);
  facts.modified = LocalTimeText(info.st_mtime);
  facts.listedDate = listedDate;
  facts.executable = access(path.c_str(), X_OK) == 0;
  facts.kind = FileKind(path);
  // Only files that start with "MZ" are searched for a version resource; all others return with an
  // empty version list.
  if (facts.kind != "Windows program") return facts;
  if (const auto resource = ReadVersionResource(path)) {
    // FileVersion from the fixed info comes first, then every string entry in the resource's own
    // order.
    if (resource->hasFixedInfo)
      facts.version.push_back("FileVersion: " + VersionText(resource->fileVersionMS, resource->fileVersionLS));
    for (const VersionResource::Entry& entry : resource->strings) facts.version.push_back(entry.key + ": " + entry.value);
  }
  return facts;
}

}  // namespace tavrix
