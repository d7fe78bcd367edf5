// The setup header: the [Setup] values, the record counts and the installer-wide flags.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "innounp/inno/stream/decompressor.h"
#include "innounp/inno/crypto/password.h"
#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct SetupHeader {
  // [Setup] texts as stored (not yet decoded: ANSI installers name their code page only
  // in the language records that follow), keyed by their script names.
  std::vector<std::pair<std::string, std::string>> storedTexts;
  std::string licenseText, infoBeforeText, infoAfterText;  // always ANSI
  std::string compiledCode;
  std::string sevenZipLibrary;  // from 6.5: the archive library stored after the images

  std::uint32_t languages = 0, customMessages = 0, permissions = 0, types = 0, components = 0,
                tasks = 0, dirs = 0, signatureKeys = 0, files = 0, fileLocations = 0, icons = 0, iniEntries = 0,
                registry = 0, installDeletes = 0, uninstallDeletes = 0, runs = 0, uninstallRuns = 0;
  WindowsVersions windows;
  Compression compression = Compression::kStored;
  std::uint32_t slicesPerDisk = 1;
  std::string privilegesRequired;  // "none", "poweruser", "admin", "lowest"
  std::string wizardStyle;         // "classic", "modern" (6.0 to 6.5); from 6.6 with "dark"/"dynamic"
  std::string disableDirPage, disableProgramGroupPage;  // "auto", "no", "yes" (from 5.3.3)
  // Before 6.3, read from sets as the script names them ("x86 x64"); later they are texts
  // among storedTexts.
  std::string architecturesAllowed, architecturesInstallIn64BitMode;
  bool password = false;
  bool encryptionUsed = false;
  PasswordCheck passwordCheck;
  std::vector<std::string> options;  // the names of the flags set, as the script spells them
};

// The header's flag names in stored order for a data version, as the script spells them
// where it has a key of that name.
std::vector<const char*> OptionNames(const SetupVersion& v);

// Reads the header of data version `c.version`. Throws FormatError.
SetupHeader ReadSetupHeader(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
