// Imported functions come in four forms: engine-registered functions (result and parameter
// modes only), DLL functions ("dll:"), class members ("class:") and interface methods ("intf:").
#include "disasm/import_decl.h"

#include <cstdio>

#include "disasm/engine_builtins.h"
#include "disasm/names.h"

namespace tavrix::disasm {

namespace {

const char* CallingConvention(unsigned char cc) {
  switch (cc) {
    case 0: return "register";
    case 1: return "pascal";
    case 2: return "cdecl";
    case 3: return "stdcall";
    case 4: return "safecall";
    default: return "unknown-convention";
  }
}

// A result flag byte, then one byte per parameter: 0 by value, 1 by reference.
std::string Modes(std::string_view name, std::string_view bits) {
  if (bits.empty()) return "external " + std::string(name);
  std::string out = (bits[0] ? "function " : "procedure ") + std::string(name) + "(";
  for (std::size_t i = 1; i < bits.size(); ++i)
    out += std::string(i > 1 ? ", " : "") + (bits[i] ? "var" : "in");
  return out + ")";
}

std::string HexTail(std::string_view bytes) {
  std::string out;
  for (const unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b);
    out += (out.empty() ? "" : " ") + std::string(hex);
  }
  return out;
}

// "dll:" <dll> #0 <function> #0 <convention> <delay-load> [<altered search path>] <modes>.
// Whether the search-path byte is present depends on the compiler, so the bytes after the
// convention and the delay-load flag are shown as stored.
std::string DllImport(std::string_view name, std::string_view rest) {
  const auto dllEnd = rest.find('\0');
  const auto fnEnd = dllEnd == std::string_view::npos ? dllEnd : rest.find('\0', dllEnd + 1);
  if (fnEnd == std::string_view::npos || rest.size() < fnEnd + 3)
    return Printable(name) + " ; DLL import declaration not readable";
  const std::string dll = Printable(rest.substr(0, dllEnd));
  const std::string fn = Printable(rest.substr(dllEnd + 1, fnEnd - dllEnd - 1));
  const auto cc = static_cast<unsigned char>(rest[fnEnd + 1]);
  const bool delayLoad = rest[fnEnd + 2] != 0;
  std::string out = "external '" + fn + "@" + dll + "' " + CallingConvention(cc);
  if (delayLoad) out += " delayload";
  const std::string_view tail = rest.substr(fnEnd + 3);
  if (!tail.empty()) out += " ; options and parameter modes: " + HexTail(tail);
  return (name.empty() ? fn : Printable(name)) + " " + out;
}

}  // namespace

std::string ImportDeclaration(const Container& c, std::uint32_t proc) {
  const ProcRecord& p = c.procs[proc];
  const std::string_view decl = p.decl;
  const std::string name = p.name.empty() ? ProcName(c, proc) : Printable(p.name);
  if (decl.starts_with("dll:")) return "function " + DllImport(p.name, decl.substr(4));
  // The engine's own helpers for class casts ("class:+") and assigning nil ("class:-").
  if (decl == "class:+") return name + " class cast helper";
  if (decl == "class:-") return name + " class nil assignment helper";
  if (decl.starts_with("class:")) {
    // <class>|<member>|, then for methods #0, the result flag and the parameter modes;
    // a member ending in "@" is a property's setter.
    const std::string_view rest = decl.substr(6);
    const auto bar = rest.rfind('|');
    const std::string member =
        Printable(rest.substr(0, bar == std::string_view::npos ? rest.size() : bar));
    std::string out = name + " class member '" + member + "'";
    if (bar != std::string_view::npos && bar + 1 < rest.size())
      out += " ; modes " + HexTail(rest.substr(bar + 1));
    return out;
  }
  if (decl.starts_with("intf:")) {
    const std::string_view rest = decl.substr(5);
    std::string out = name + " interface method";
    // "." <4-byte slot offset> <convention> <modes>
    if (rest.size() >= 6 && rest[0] == '.') {
      std::uint32_t slot = 0;
      for (int i = 4; i >= 1; --i) slot = slot << 8 | static_cast<unsigned char>(rest[i]);
      out += " at slot offset " + std::to_string(slot) + " " +
             CallingConvention(static_cast<unsigned char>(rest[5]));
      out += " " + Modes("", rest.substr(6));
    }
    return out;
  }
  return Modes(name, ImportModes(c, p));
}

}  // namespace tavrix::disasm
