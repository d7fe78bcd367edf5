// Everything the setup headers of a real installer hold, read from its two header blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "innounp/inno/records/component_entry.h"
#include "innounp/inno/records/custom_message.h"
#include "innounp/inno/records/delete_entry.h"
#include "innounp/inno/records/dir_entry.h"
#include "innounp/inno/records/encryption_header.h"
#include "innounp/inno/records/file_entry.h"
#include "innounp/inno/records/file_location.h"
#include "innounp/inno/records/icon_entry.h"
#include "innounp/inno/records/ini_entry.h"
#include "innounp/inno/records/language_entry.h"
#include "innounp/inno/records/registry_entry.h"
#include "innounp/inno/records/run_entry.h"
#include "innounp/inno/records/setup_header.h"
#include "innounp/inno/records/task_entry.h"
#include "innounp/inno/records/type_entry.h"

namespace tavrix::inno {

struct SetupInfo {
  SetupVersion version;
  std::uint32_t layout = 0;  // the layout read: the version's own or a variant's (5.6.0 for 5.5.7)
  TextEncoding text;
  SetupHeader header;
  std::vector<std::pair<std::string, std::string>> setupValues;  // decoded [Setup] texts
  std::vector<LanguageEntry> languages;
  std::vector<CustomMessage> customMessages;
  std::vector<TypeEntry> types;
  std::vector<ComponentEntry> components;
  std::vector<TaskEntry> tasks;
  std::vector<DirEntry> dirs;
  std::vector<FileEntry> files;
  std::vector<IconEntry> icons;
  std::vector<IniEntry> iniEntries;
  std::vector<RegistryEntry> registry;
  std::vector<DeleteEntry> installDeletes, uninstallDeletes;
  std::vector<RunEntry> runs, uninstallRuns;
  std::vector<FileLocation> locations;

  // A [Setup] value, empty when the installer has none.
  std::string Value(const std::string& key) const;
};

// Parses the two decoded header blocks for data version `version`. Versions whose
// text was reused by a later compiler with another layout (5.5.7 and 5.6.0, 5.5.0 and
// 5.5.0.1) are tried
// in turn: a layout fits only when it reads the first block exactly to its end.
// From 6.5 the encryption header read before the blocks holds the password test.
// Throws FormatError when no layout fits.
SetupInfo ParseSetupInfo(const SetupVersion& version, const std::string& mainBlock,
                         const std::string& locationBlock, const EncryptionHeader* encryption = nullptr);

}  // namespace tavrix::inno
