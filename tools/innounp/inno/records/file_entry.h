// A [Files] entry: where one stored file (a file location) goes and how.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct FileEntry {
  std::string source;       // empty for files taken from the installer's own data
  std::string destination;  // {app}\bin\tool.dll
  std::string fontName, assemblyName;
  Conditions conditions;
  std::string excludes;  // from 6.5
  WindowsVersions windows;
  std::uint32_t location = 0;  // index of the file location; 0xFFFFFFFF: none
  std::uint32_t attributes = 0;
  std::uint64_t externalSize = 0;
  std::vector<std::string> flags;  // script flag names
  bool customDestName = false;
  bool replaceIfContentsDiffer = false;  // a same version is replaced when the contents differ
  bool uninstaller = false;  // the uninstaller (before 5.0 also its registering helper)
};

FileEntry ReadFileEntry(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
