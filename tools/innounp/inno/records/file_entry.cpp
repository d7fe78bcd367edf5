#include "innounp/inno/records/file_entry.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tavrix::inno {

namespace {

// Stored flag order; empty names have no script flag of their own.
std::vector<const char*> FlagNames(const SetupVersion& v) {
  std::vector<const char*> n = {
      "confirmoverwrite", "uninsneveruninstall", "restartreplace", "deleteafterinstall",
      "regserver", "regtypelib", "sharedfile", "comparetimestamp", "fontisnttruetype",
      "skipifsourcedoesntexist", "overwritereadonly", "replacesameversion", "",
      "onlyifdestfileexists", "noregerror", "uninsrestartdelete", "onlyifdoesntexist",
      "ignoreversion", "promptifolder", "dontcopy", "uninsremovereadonly",
      "recursesubdirs", "replacesameversion", "dontverifychecksum",
      "uninsnosharedfileprompt", "createallsubdirs", "32bit", "64bit", "",
      "setntfscompression", "unsetntfscompression"};
  n[22] = "";  // ReplaceSameVersionIfContentsDiffer has no flag of its own
  if (v < V(5, 2, 0)) n.resize(28);  // ExternalSizePreset and the NTFS compression came in 5.2
  if (v < V(5, 1, 2)) n.resize(26);  // 32bit and 64bit came in 5.1.2
  // Before: each flag from noregerror to createallsubdirs came with a release (the three
  // of 3.0.5 together), so a release stores those before it.
  const std::pair<std::uint32_t, std::size_t> introduced[] = {
      {V(2, 0, 5), 14}, {V(3, 0, 1), 15}, {V(3, 0, 5), 16}, {V(4, 0, 0), 19}, {V(4, 0, 5), 20},
      {V(4, 1, 8), 21}, {V(4, 2, 1), 22}, {V(4, 2, 5), 23}, {V(5, 0, 3), 24}, {V(5, 1, 0), 25}};
  for (const auto& [release, index] : introduced)
    if (v < release) {
      n.resize(std::min(n.size(), index));
      break;
    }
  if (v >= V(5, 2, 5)) n.push_back("gacinstall");
  if (v >= V(6, 5, 0))
    for (const char* name : {"download", "extractarchive"}) n.push_back(name);
  if (v >= V(7, 0, 0, 3)) n.erase(n.begin() + 26, n.begin() + 28);  // now the entry's bitness
  return n;
}

constexpr std::size_t kCustomDestName = 12;
constexpr std::size_t kReplaceSameVersionIfContentsDiffer = 22;

}  // namespace

FileEntry ReadFileEntry(ByteReader& r, const RecordContext& c) {
  FileEntry f;
  f.source = c.Text(r);
  f.destination = c.Text(r);
  f.fontName = c.Text(r);
  if (c.version >= V(5, 2, 5)) f.assemblyName = c.Text(r);
  f.conditions = ReadConditions(r, c);
  if (c.version >= V(6, 5, 0)) {
    f.excludes = c.Text(r);
    for (int i = 0; i < 4; ++i) c.Text(r);  // download signature source, user name, password; archive password
    r.String();    // allowed signature keys
    r.Skip(32);    // expected SHA-256
    r.Enum(3, "file verification");
  }
  f.windows = ReadWindowsVersions(r);
  f.location = r.U32();
  f.attributes = r.U32();
  f.externalSize = c.version >= V(4, 0, 0) ? r.U64() : r.U32();
  if (c.version < V(3, 0, 5)) {
    // The copy mode, later three flags: normal, if it doesn't exist, always overwrite,
    // always skip if same or older.
    static const std::vector<const char*> kModes[] = {
        {"promptifolder"}, {"onlyifdoesntexist", "promptifolder"}, {"ignoreversion", "promptifolder"}, {}};
    for (const char* flag : kModes[r.Enum(4, "copy mode")]) f.flags.emplace_back(flag);
  }
  if (c.version >= V(4, 1, 0)) r.I16();  // permissions entry
  if (c.version >= V(7, 0, 0, 3)) {
    static const char* const kBitness[] = {"", "32bit", "64bit", "", ""};
    if (const char* bitness = kBitness[r.Enum(5, "file bitness")]; *bitness) f.flags.emplace_back(bitness);
  }
  const auto names = FlagNames(c.version);
  // From 6.7 the set is padded to 57 flags, eight bytes.
  const unsigned bits = c.version >= V(6, 7, 0) ? 57 : static_cast<unsigned>(names.size());
  const std::uint64_t flags = r.Flags(bits);
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((flags >> i & 1) && *names[i]) f.flags.emplace_back(names[i]);
  f.customDestName = flags >> kCustomDestName & 1;
  f.replaceIfContentsDiffer = flags >> kReplaceSameVersionIfContentsDiffer & 1;
  // Before 5.0 a third type marked the uninstaller's helper that registers files: like
  // the uninstaller, a file of the setup program's own with no [Files] line.
  f.uninstaller = r.Enum(c.version >= V(5, 0, 0) ? 2 : 3, "file type") != 0;
  return f;
}

}  // namespace tavrix::inno
