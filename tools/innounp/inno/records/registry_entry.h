// A [Registry] entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct RegistryEntry {
  std::string subkey, valueName, valueData;
  Conditions conditions;
  WindowsVersions windows;
  std::string root;       // HKLM, HKCU ... with "64"/"32" when the entry names a view
  std::string valueType;  // none, string, expandsz, dword, binary, multisz, qword
  std::vector<std::string> flags;
};

RegistryEntry ReadRegistryEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
