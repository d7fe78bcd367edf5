#include "innounp/inno/output/duplicate_names.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
  std::vector<std::string> folded;
  listed.reserve(entries.size());
  folded.reserve(entries.size());
  for (const std::size_t entry : entries) {
    listed.push_back({entry, ListedPath(s.files[entry].destination), false});
    folded.push_back(Folded(listed.back().path));
  }
  // Most installers have one entry a name: names met twice are gathered on the side, in
  // name order, so that copies are numbered the same way on every run.
  std::unordered_map<std::string_view, std::size_t> first;  // folded name -> first position
  std::map<std::string_view, std::vector<std::size_t>> copies;
  first.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto [at, fresh] = first.emplace(folded[i], i);
    if (fresh) continue;
    auto& positions = copies[folded[i]];
    if (positions.empty()) positions.push_back(at->second);
    positions.push_back(i);
  }
  std::unordered_set<std::string> renamedTo;  // folded
  auto taken = [&](const std::string& name) {
    const std::string f = Folded(name);
    return first.count(f) != 0 || !renamedTo.insert(f).second;
  };
  for (auto& [name, positions] : copies) {
    // The installer's run over the copies: which one is in place at the end.
    std::size_t kept = positions.front();
    for (std::size_t i = 1; i < positions.size(); ++i) {
      const FileEntry& nf = s.files[listed[positions[i]].entry];
      const FileEntry& kf = s.files[listed[kept].entry];
      if (InstallerReplaces(nf, s.locations[nf.location], kf, s.locations[kf.location])) kept = positions[i];
    }
    // Each other copy is named by its place among the entries for the name (stored
    // order, from 1); a name that exists already is passed over.
    for (std::size_t i = 0; i < positions.size(); ++i) {
      if (positions[i] == kept) continue;
      auto& file = listed[positions[i]];
      std::size_t number = i + 1;
      std::string renamed = CopyName(file.path, number);
      while (taken(renamed)) renamed = CopyName(file.path, number += positions.size());
      file.path = renamed;
      file.replacedCopy = true;
    }
  }
  return listed;
}

}  // namespace tavrix::inno
