// Setup data under a version text this reader does not know (a changed prefix, an
// unofficial build, a later release): the nearest known layouts are tried in turn, and one
// is taken only when the header blocks pass their checksums as that layout frames them and
// both blocks read exactly to their ends as its records.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "innounp/inno/records/setup_info.h"
#include "innounp/inno/stream/input_file.h"

namespace tavrix::inno {

// Every version at which the setup data's layout changed, newest first.
const std::vector<std::uint32_t>& KnownLayouts();

// The version a text names even under a changed prefix ("My Setup Data (7.3.0) (u)"):
// the first bracketed number; nothing when it names none.
std::optional<SetupVersion> VersionNamedIn(std::string_view text);

// The layouts to try for `named` (or, when the text names none, every layout from the
// newest): those at or below it from the nearest down, then those above it upwards.
std::vector<std::uint32_t> LayoutsToTry(std::optional<std::uint32_t> named);

struct UnknownLayoutRead {
  std::optional<SetupInfo> info;  // the setup data read as the first layout that fits
  bool encryptedHeaders = false;  // a layout's encryption header says the blocks are encrypted
};

// Reads the setup data at `at` (just after the version text `text`).
UnknownLayoutRead ReadUnknownLayout(const InputFile& file, std::uint64_t at, std::string_view text);

}  // namespace tavrix::inno
