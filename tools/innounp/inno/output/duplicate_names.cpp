#include "innounp/inno/output/duplicate_names.h"

#include <algorithm>
#include <map>
#include <set>

#include "innounp/inno/output/script_writer.h"

namespace tavrix::inno {

namespace {

bool Has(const FileEntry& f, const char* flag) {
  return std::find(f.flags.begin(), f.flags.end(), flag) != f.flags.end();
}

std::string Folded(std::string text) {
  for (auto& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

// "{app}\bass.dll", 2 -> "{app}\bass (copy 2).dll"; the extension stays last so the copy
// opens as the same kind of file.
std::string CopyName(const std::string& path, std::size_t copy) {
  const auto slash = path.find_last_of('\\');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + " (copy " + std::to_string(copy) + ")" + path.substr(dot);
}

}  // namespace

bool InstallerReplaces(const FileEntry& incoming, const FileLocation& in, const FileEntry& existing,
                       const FileLocation& ex) {
  (void)existing;
  if (Has(incoming, "onlyifdoesntexist")) return false;
  bool compareTimes = true;
  if (!Has(incoming, "ignoreversion")) {
    compareTimes = false;
    if (ex.fileVersion) {
      if (!in.fileVersion || *ex.fileVersion > *in.fileVersion) return false;  // the existing one is newer
      if (*ex.fileVersion == *in.fileVersion && !Has(incoming, "replacesameversion")) {
        if (incoming.replaceIfContentsDiffer) return in.checksum != ex.checksum;
        if (!Has(incoming, "comparetimestamp")) return false;
        compareTimes = true;
      }
    } else {
      compareTimes = !in.fileVersion;
    }
  }
  if (compareTimes && Has(incoming, "comparetimestamp")) return in.fileTime > ex.fileTime;
  return true;
}

std::vector<ListedFile> NameCopies(const SetupInfo& s, const std::vector<std::size_t>& entries) {
  std::vector<ListedFile> listed;
  std::map<std::string, std::vector<std::size_t>> byName;  // folded name -> positions in `listed`
  std::set<std::string> taken;
  for (const std::size_t entry : entries) {
    const std::string path = ListedPath(s.files[entry].destination);
    byName[Folded(path)].push_back(listed.size());
    taken.insert(Folded(path));
    listed.push_back({entry, path, false});
  }
  for (auto& [name, positions] : byName) {
    if (positions.size() < 2) continue;
    // The installer's run over the copies: which one is in place at the end.
    std::size_t kept = positions.front();
    for (std::size_t i = 1; i < positions.size(); ++i) {
      const auto& next = listed[positions[i]];
      const auto& now = listed[kept];
      const FileEntry& nf = s.files[next.entry];
      const FileEntry& kf = s.files[now.entry];
      if (InstallerReplaces(nf, s.locations[nf.location], kf, s.locations[kf.location])) kept = positions[i];
    }
    // Each other copy is named by its place among the entries for the name (stored
    // order, from 1); a name that exists already is passed over.
    for (std::size_t i = 0; i < positions.size(); ++i) {
      if (positions[i] == kept) continue;
      auto& file = listed[positions[i]];
      std::size_t number = i + 1;
      std::string renamed = CopyName(file.path, number);
      while (!taken.insert(Folded(renamed)).second) renamed = CopyName(file.path, number += positions.size());
      file.path = renamed;
      file.replacedCopy = true;
    }
  }
  return listed;
}

}  // namespace tavrix::inno
