// Which built-ins are stored without their parameters depends on the engine: from container
// build 23 on Length, SetLength, Low, High, Inc, Dec, Include and Exclude take arrays as well
// as strings and are registered that way; GetArrayLength, SetArrayLength and SizeOf always
// were. Build 23 also passes GetArrayLength's array by value where older builds pass it by
// reference.
#include "disasm/engine_builtins.h"

#include <string_view>

namespace tavrix::disasm {

namespace {

constexpr std::uint32_t kAnyTypeBuiltins = 23;

struct Builtin {
  std::string_view name;
  std::string_view modes;       // result flag, then one byte per parameter
  std::string_view olderModes;  // the same before build 23, or empty where not stored bare
};

using namespace std::string_view_literals;

constexpr Builtin kBuiltins[] = {
    {"LENGTH", "\1\0"sv, ""sv},
    {"SETLENGTH", "\0\1\0"sv, ""sv},
    {"LOW", "\1\0"sv, ""sv},
    {"HIGH", "\1\0"sv, ""sv},
    {"INC", "\0\1"sv, ""sv},
    {"DEC", "\0\1"sv, ""sv},
    {"INCLUDE", "\0\1\0"sv, ""sv},
    {"EXCLUDE", "\0\1\0"sv, ""sv},
    {"GETARRAYLENGTH", "\1\0"sv, "\1\1"sv},
    {"SETARRAYLENGTH", "\0\1\0"sv, "\0\1\0"sv},
    {"SIZEOF", "\1\0"sv, "\1\0"sv},
};

}  // namespace

std::string ImportModes(const Container& c, const ProcRecord& p) {
  // Only a bare result flag is completed; a stored parameter list is the compiler's word.
  if (p.decl.size() != 1) return p.decl;
  for (const Builtin& b : kBuiltins) {
    if (p.name != b.name) continue;
    const std::string_view modes = c.build >= kAnyTypeBuiltins ? b.modes : b.olderModes;
    if (modes.empty() || modes[0] != p.decl[0]) return p.decl;
    return std::string(modes);
  }
  return p.decl;
}

}  // namespace tavrix::disasm
