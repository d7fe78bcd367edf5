#include "innounp/inno/records/registry_entry.h"

namespace tavrix::inno {

namespace {

std::string RootName(std::uint32_t hive) {
  switch (hive & 0x7FFFFFFFu) {
    case 0: return "HKCR";
    case 1: return "HKCU";
    case 2: return "HKLM";
    case 3: return "HKU";
    case 5: return "HKCC";
    default: throw FormatError("unexpected registry root");
  }
}

}  // namespace

RegistryEntry ReadRegistryEntry(ByteReader& r, const RecordContext& c) {
  RegistryEntry e;
  e.subkey = c.Text(r);
  e.valueName = c.Text(r);
  e.valueData = c.Text(r);
  e.conditions = ReadConditions(r, c);
  e.windows = ReadWindowsVersions(r);
  e.root = RootName(r.U32());
  r.I16();  // permissions entry
  static const char* const kTypes[] = {"none", "string", "expandsz", "dword", "binary", "multisz", "qword"};
  e.valueType = kTypes[r.Enum(7, "registry value type")];
  const auto flags = r.Flags(12);
  static const char* const kNames[] = {
      "createvalueifdoesntexist", "uninsdeletevalue", "uninsclearvalue", "uninsdeletekey",
      "uninsdeletekeyifempty", "preservestringtype", "deletekey", "deletevalue", "noerror",
      "dontcreatekey", "", ""};
  for (unsigned i = 0; i < 12; ++i)
    if ((flags >> i & 1) && *kNames[i]) e.flags.emplace_back(kNames[i]);
  if (flags >> 11 & 1) e.root += "64";
  else if (flags >> 10 & 1) e.root += "32";
  return e;
}

}  // namespace tavrix::inno
