// A function the script imported from a DLL: what the compiler stored of its external
// declaration, and that declaration written back as the compiler takes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

struct DllImport {
  std::string dll;       // "files:psvince.dll", without the setup:/uninstall: mark
  std::string function;  // the DLL's name of the function
  unsigned char convention = 0;
  bool delayLoad = false;
  bool alteredSearchPath = false;
  enum Phase { kBoth, kSetupOnly, kUninstallOnly } phase = kBoth;
  bool hasResult = false;
  std::vector<bool> byReference;  // first parameter first
};

// Reads "dll:" <[setup:|uninstall:]dll> #0 <function> #0 <convention> <delay-load>
// <altered search path> <result flag> <modes>; false when the bytes do not hold it.
bool ReadDllImport(std::string_view decl, DllImport& out);

// The names the script called its DLL imports by, by procedure number (empty for the other
// procedures). The compiler keeps none, so the DLL function's own name stands for each; a
// second import of the same function (loaded for the uninstaller, say), or one named as a
// procedure of the script or a function of the setup program, gets a name of its own: "U"
// added when it is the first uninstall-only one, else a number.
std::vector<std::string> DllImportNames(const Container& c);

// "function IsModuleLoaded(Param1: AnsiString): BOOLEAN; external 'IsModuleLoaded@files:psvince.dll
// stdcall';" under `name`, with the types the calls pass (`types`: the result's first, kNone
// where unknown); empty when the stored bytes do not hold a DLL import.
std::string DllImportSource(const Container& c, std::uint32_t proc, const std::string& name,
                            const std::vector<std::uint32_t>& types);

}  // namespace tavrix::disasm
