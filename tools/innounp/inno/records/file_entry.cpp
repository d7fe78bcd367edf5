#include "innounp/inno/records/file_entry.h"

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
  if (v >= V(5, 2, 5)) n.push_back("gacinstall");
  return n;
}

constexpr std::size_t kCustomDestName = 12;

}  // namespace

FileEntry ReadFileEntry(ByteReader& r, const RecordContext& c) {
  FileEntry f;
  f.source = c.Text(r);
  f.destination = c.Text(r);
  f.fontName = c.Text(r);
  if (c.version >= V(5, 2, 5)) f.assemblyName = c.Text(r);
  f.conditions = ReadConditions(r, c);
  f.windows = ReadWindowsVersions(r);
  f.location = r.U32();
  f.attributes = r.U32();
  f.externalSize = r.U64();
  r.I16();  // permissions entry
  const auto names = FlagNames(c.version);
  const std::uint64_t flags = r.Flags(static_cast<unsigned>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((flags >> i & 1) && *names[i]) f.flags.emplace_back(names[i]);
  f.customDestName = flags >> kCustomDestName & 1;
  f.uninstaller = r.Enum(2, "file type") == 1;
  return f;
}

}  // namespace tavrix::inno
