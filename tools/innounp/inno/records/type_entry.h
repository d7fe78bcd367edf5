// A [Types] entry.
#pragma once
#include <string>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// custom holds the record's single stored flag; languages and check stay empty for versions that
// predate them.
struct TypeEntry {
  std::string name, description, languages, check;
  WindowsVersions windows;
  bool custom = false;
};

TypeEntry ReadTypeEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
