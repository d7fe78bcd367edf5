// What every setup record reader needs: the data version, the text encoding, and the
// condition and Windows-version fields most records share.
#pragma once
#include <cstdint>
#include <string>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/records/setup_version.h"
#include "innounp/inno/stream/text_codec.h"

namespace tavrix::inno {

struct RecordContext {
  SetupVersion version;
  TextEncoding text;
  // A stored text in the installer's encoding, as UTF-8.
  std::string Text(ByteReader& r) const { return text(r.String()); }
};

// MinVersion and OnlyBelowVersion: Windows 9x and NT versions ("4.1", "6.1sp1").
struct WindowsVersions {
  std::string min, onlyBelow;  // "win,nt" as the script writes them; empty when unset
};
WindowsVersions ReadWindowsVersions(ByteReader& r);

// Components, Tasks, Languages, Check, AfterInstall and BeforeInstall parameters.
struct Conditions {
  std::string components, tasks, languages, check, afterInstall, beforeInstall;
};
Conditions ReadConditions(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
