// DLL imports read from their stored bytes and declared again in the script's own words.
#include "disasm/dll_import.h"

#include <cctype>
#include <map>

#include "disasm/names.h"

namespace tavrix::disasm {

bool ReadDllImport(std::string_view decl, DllImport& out) {
  if (!decl.starts_with("dll:")) return false;
  std::string_view rest = decl.substr(4);
  const auto dllEnd = rest.find('\0');
  if (dllEnd == std::string_view::npos) return false;
  const auto fnEnd = rest.find('\0', dllEnd + 1);
  // The convention, the two flags and the result flag follow the function's name.
  if (fnEnd == std::string_view::npos || rest.size() < fnEnd + 5) return false;
  DllImport d;
  std::string_view dll = rest.substr(0, dllEnd);
  if (dll.starts_with("setup:")) d.phase = DllImport::kSetupOnly, dll.remove_prefix(6);
  else if (dll.starts_with("uninstall:")) d.phase = DllImport::kUninstallOnly, dll.remove_prefix(10);
  d.dll = std::string(dll);
  d.function = std::string(rest.substr(dllEnd + 1, fnEnd - dllEnd - 1));
  d.convention = static_cast<unsigned char>(rest[fnEnd + 1]);
  d.delayLoad = rest[fnEnd + 2] != 0;
  d.alteredSearchPath = rest[fnEnd + 3] != 0;
  d.hasResult = rest[fnEnd + 4] != 0;
  for (const char mode : rest.substr(fnEnd + 5)) d.byReference.push_back(mode != 0);
  out = std::move(d);
  return true;
}

namespace {

// Names as the source may write them: letters, digits and underscores, not starting with a digit.
std::string Identifier(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
    out += letter || (ch >= '0' && ch <= '9') ? ch : '_';
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out.insert(0, "_");
  return out;
}

// The name before any distinction: the stored name, or the DLL function's own.
std::string BaseName(const Container& c, std::uint32_t proc) {
  const ProcRecord& p = c.procs[proc];
  if (!p.name.empty()) return Identifier(p.name);
  DllImport d;
  if (!ReadDllImport(p.decl, d) || d.function.empty()) return "P" + std::to_string(proc);
  return Identifier(d.function);
}

const char* Convention(unsigned char cc) {
  static const char* const kNames[] = {"register", "pascal", "cdecl", "stdcall", "safecall"};
  return cc < 5 ? kNames[cc] : "stdcall";
}

// A text inside a quoted Pascal literal: quotes doubled.
std::string Quoted(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    out += ch == '\'' ? "''" : std::string(1, ch);
  }
  return Printable(out);
}

}  // namespace

std::vector<std::string> DllImportNames(const Container& c) {
  std::vector<std::string> names(c.procs.size());
  struct Seen {
    int count = 0;
    bool uninstallNamed = false;
  };
  std::map<std::string, Seen> seen;  // by the name in capitals: Pascal ignores case
  auto capitals = [](std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
  };
  // The script's own procedures and the setup program's functions keep their names.
  for (const ProcRecord& r : c.procs)
    if (!r.name.empty() && !r.decl.starts_with("dll:")) seen[capitals(r.name)].count = 1;
  for (std::uint32_t p = 0; p < c.procs.size(); ++p) {
    DllImport d;
    if (!c.procs[p].imported || !ReadDllImport(c.procs[p].decl, d)) continue;
    const std::string base = BaseName(c, p);
    Seen& s = seen[capitals(base)];
    if (s.count == 0) names[p] = base;
    else if (d.phase == DllImport::kUninstallOnly && !s.uninstallNamed) names[p] = base + "U", s.uninstallNamed = true;
    else names[p] = base + std::to_string(s.count + 1);
    ++s.count;
  }
  return names;
}

std::string DllImportSource(const Container& c, std::uint32_t proc, const std::string& name,
                            const std::vector<std::uint32_t>& types) {
  DllImport d;
  if (proc >= c.procs.size() || !ReadDllImport(c.procs[proc].decl, d))
    return "";
  auto typeAt = [&](std::size_t k) {
    const std::uint32_t t = k < types.size() ? types[k] : kNone;
    return t < c.types.size() ? TypeName(c, t) : std::string("Integer");
  };
  std::string out = (d.hasResult ? "function " : "procedure ") + name + "(";
  for (std::size_t k = 0; k < d.byReference.size(); ++k) {
    if (k) out += "; ";
    if (d.byReference[k]) out += "var ";
    out += "Param" + std::to_string(k + 1) + ": " + typeAt(k + 1);
  }
  out += ")";
  if (d.hasResult) out += ": " + typeAt(0);
  // A DLL name with a space is quoted for the engine's reader of the external text.
  const std::string dll = d.dll.find(' ') == std::string::npos ? d.dll : "\"" + d.dll + "\"";
  out += "; external '" + Quoted(d.function) + "@" + Quoted(dll) + " " + Convention(d.convention);
  if (d.delayLoad) out += " delayload";
  if (d.alteredSearchPath) out += " loadwithalteredsearchpath";
  if (d.phase == DllImport::kSetupOnly) out += " setuponly";
  if (d.phase == DllImport::kUninstallOnly) out += " uninstallonly";
  return out + "';";
}

}  // namespace tavrix::disasm
