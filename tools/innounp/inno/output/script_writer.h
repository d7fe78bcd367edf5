// The installation script reconstructed from the setup headers, in the script language's
// own syntax: [Setup] key=value lines, then one parameter line per entry.
#pragma once
#include <string>
#include <vector>

#include "innounp/inno/output/duplicate_names.h"
#include "innounp/inno/records/setup_info.h"

namespace tavrix::inno {

// The file names the script gives the embedded language files: embedded\<name>.isl.
std::string LanguageFileName(const LanguageEntry& language);

// A stored path as the listing shows it (and the script's Source names it): control
// characters, line breaks above all, which would forge lines, and bytes that are not
// valid UTF-8 become "_".
std::string ListedPath(std::string path);

// The licence and information texts the installer shows, as embedded\ files: the
// [Setup] ones (language empty) and each language's own.
struct InfoFile {
  std::string key;       // LicenseFile, InfoBeforeFile, InfoAfterFile
  std::string language;  // the language's name; empty for the [Setup] texts
  std::string path;      // embedded\License.txt, embedded\License-german.txt
  std::string bytes;     // as stored (the installer's ANSI or RTF text)
};
std::vector<InfoFile> InfoFiles(const SetupInfo& info);

// Lines end in CR LF; the first reads ";InnoSetupVersion=5.5.7 (Unicode)".
std::string WriteScript(const SetupInfo& info);
// The same with the stored files' names already made (NameCopies of the entries with
// data), as the listing has them: a large installer's names are made once.
std::string WriteScript(const SetupInfo& info, const std::vector<ListedFile>& listed);

}  // namespace tavrix::inno
