#include "innounp/inno/records/registry_entry.h"

#include <string_view>

namespace tavrix::inno {

namespace {

// The predefined keys have their top bit set; HKA (the current user or the machine, as
// the installer runs) is stored as a plain 1.
constexpr std::uint32_t kAutoRoot = 1;

std::string RootName(std::uint32_t hive) {
  if (hive == kAutoRoot) return "HKA";
  switch (hive & 0x7FFFFFFFu) {
    case 0: return "HKCR";
    case 1: return "HKCU";
    case 2: return "HKLM";
    case 3: return "HKU";
    case 5: return "HKCC";
    default: throw FormatError("unexpected registry root");
  }
}

// The compiler stores binary data a byte a character (in UTF-16 from the Unicode
// compilers on); the script's own form is the bytes in hex, separated by blanks.
std::string BinaryText(std::string_view stored, bool unicode) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  const std::size_t step = unicode ? 2 : 1;
  for (std::size_t i = 0; i + step <= stored.size(); i += step) {
    const auto byte = static_cast<unsigned char>(stored[i]);
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

const char* const kFlagNames[] = {
    "createvalueifdoesntexist", "uninsdeletevalue", "uninsclearvalue", "uninsdeletekey",
    "uninsdeletekeyifempty", "preservestringtype", "deletekey", "deletevalue", "noerror",
    "dontcreatekey"};

}  // namespace

RegistryEntry ReadRegistryEntry(ByteReader& r, const RecordContext& c) {
  RegistryEntry e;
  e.subkey = c.Text(r);
  e.valueName = c.Text(r);
  const std::string storedData = r.String();
  e.conditions = ReadConditions(r, c);
  if (c.version >= V(4, 0, 11) && c.version < V(4, 1, 0)) r.String();  // permissions, stored in place
  e.windows = ReadWindowsVersions(r);
  e.root = RootName(r.U32());
  if (c.version >= V(4, 1, 0)) r.I16();  // permissions entry
  static const char* const kTypes[] = {"none", "string", "expandsz", "dword", "binary", "multisz", "qword"};
  e.valueType = kTypes[r.Enum(7, "registry value type")];
  e.valueData = e.valueType == "binary" ? BinaryText(storedData, c.text.unicode) : c.text(storedData);
  if (c.version >= V(7, 0, 0, 3)) {
    // From then the key's bitness is a value of its own instead of two flags.
    static const char* const kBitness[] = {"", "32", "64", "", ""};
    e.root += kBitness[r.Enum(5, "registry bitness")];
    const auto flags = r.Flags(10);
    for (unsigned i = 0; i < 10; ++i)
      if (flags >> i & 1) e.flags.emplace_back(kFlagNames[i]);
    return e;
  }
  const auto flags = r.Flags(c.version >= V(5, 1, 0) ? 12 : 10);  // 32- and 64-bit keys came in 5.1
  for (unsigned i = 0; i < 10; ++i)
    if (flags >> i & 1) e.flags.emplace_back(kFlagNames[i]);
  if (flags >> 11 & 1) e.root += "64";
  else if (flags >> 10 & 1) e.root += "32";
  return e;
}

}  // namespace tavrix::inno
