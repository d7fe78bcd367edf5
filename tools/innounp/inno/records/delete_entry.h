// An [InstallDelete] or [UninstallDelete] entry.
#pragma once
#include <string>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct DeleteEntry {
  std::string name;
  Conditions conditions;
  WindowsVersions windows;
  std::string type;  // files, filesandordirs, dirifempty
};

DeleteEntry ReadDeleteEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
