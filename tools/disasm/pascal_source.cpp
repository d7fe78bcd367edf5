// Layout of the rebuilt source: a header comment, the types, the global variables, the imports the
// script declared, then every procedure with its var and label sections. The source writes
// texts as Pascal literals; the listing beneath keeps them bracketed, ['...'], the form the
// viewer's strings list finds.
#include "disasm/pascal_source.h"

#include <map>

#include "disasm/dll_import.h"
#include "disasm/import_decl.h"
#include "disasm/listing.h"
#include "disasm/names.h"
#include "disasm/pascal_expr.h"
#include "disasm/pascal_names.h"

namespace tavrix::disasm {

namespace {

// Each line as a "//" comment, which no text inside can end early.
std::string Commented(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += "// " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

// The arrays and records the script declared, by the names the rest of the source uses. A
// type's parts come before it in the table, so the table's order declares them in time.
void WriteTypes(const Container& c, std::string& out) {
  std::string declared;
  for (std::uint32_t t = 0; t < c.types.size(); ++t)
    if (NeedsTypeDeclaration(c, t)) declared += "  " + TypeName(c, t) + " = " + TypeDeclaration(c, t) + ";\n";
  if (!declared.empty()) out += "type\n" + declared + "\n";
}

// A variable stored with its name is one the setup program provides (WizardForm,
// UninstallProgressForm): the script uses it without declaring it.
void WriteGlobals(const Container& c, std::string& out) {
  std::string declared;
  for (std::uint32_t v = 0; v < c.vars.size(); ++v) {
    const VarRecord& r = c.vars[v];
    if (!r.exportName.empty()) continue;
    declared += "  G" + std::to_string(v) + ": " + TypeName(c, r.type) + ";\n";
  }
  if (!declared.empty()) out += "var\n" + declared + "\n";
}

using ImportTypes = std::map<std::uint32_t, std::vector<std::uint32_t>>;

// Functions of the setup program need no declaration; those the script imported from DLLs are
// declared as it wrote them, with the types its calls pass. Class members and the rest are
// the setup program's.
void WriteImports(const Container& c, const std::vector<std::string>& names, const ImportTypes& types,
                  std::string& out) {
  bool any = false;
  for (std::uint32_t p = 0; p < c.procs.size(); ++p) {
    const ProcRecord& r = c.procs[p];
    if (!r.imported || !r.decl.starts_with("dll:")) continue;
    const auto known = types.find(p);
    std::string line = DllImportSource(c, p, names[p], known == types.end() ? std::vector<std::uint32_t>{} : known->second);
    out += (line.empty() ? Remark(ImportDeclaration(c, p)) : line) + "\n";
    any = true;
  }
  if (any) out += "\n";
}

void WriteProc(const Container& c, std::uint32_t p, const PascalOptions& options,
               bool withListing, std::string& out, bool& decodable, std::string& reason,
               ImportTypes& importTypes) {
  const ProcRecord& r = c.procs[p];
  std::string listing, why;
  decodable = WriteProcListing(c, p, listing, why);
  if (!decodable) reason = why;
  const RebuiltProc rebuilt = RebuildProc(c, p, options);
  for (const auto& [proc, types] : rebuilt.importTypes) {
    auto& known = importTypes[proc];
    if (known.size() != types.size()) known = types;
  }
  // The main block of an installer's script is empty: nothing to show but its listing.
  if (p == c.mainProc && rebuilt.rebuilt && rebuilt.body.empty()) {
    if (withListing) out += Commented(listing);
    return;
  }
  if (IsEventFunction(r.name)) out += "{ event function }\n";
  if (p == c.mainProc) out += "{ the script's main block }\n";
  std::string declaration = ScriptDeclaration(c, p);
  const Signature signature = ReadSignature(r.decl);
  const auto names = EventParamNames(r.name, signature.params.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string placeholder = "Param" + std::to_string(k + 1) + ":";
    std::string named = names[k] + ":";
    // An older container keeps the event's enumeration as a plain byte: the compiler takes
    // the event only with the setup program's type.
    const std::uint32_t type = signature.params[k].second;
    const std::string setupType = EventParamType(r.name, k);
    if (!setupType.empty() && type < c.types.size() && c.types[type].exportName.empty()) {
      placeholder += " " + TypeName(c, type);
      named += " " + setupType;
    }
    if (const auto at = declaration.find(placeholder); at != std::string::npos)
      declaration.replace(at, placeholder.size(), named);
  }
  out += declaration + ";\n";
  if (!rebuilt.rebuilt) {
    out += "begin\n  " + Remark("not rebuilt: " + Printable(rebuilt.reason) + "; the bytecode follows") +
           "\nend;\n" + Commented(listing);
    return;
  }
  if (!rebuilt.locals.empty()) {
    out += "var\n";
    for (const std::string& l : rebuilt.locals) out += "  " + l + ";\n";
  }
  if (!rebuilt.labels.empty()) {
    out += "label\n ";
    for (std::size_t k = 0; k < rebuilt.labels.size(); ++k)
      out += (k ? ", " : " ") + rebuilt.labels[k];
    out += ";\n";
  }
  out += "begin\n";
  for (const std::string& line : rebuilt.body) out += line + "\n";
  out += "end;\n";
  if (withListing) out += Commented(listing);
}

}  // namespace

bool WritePascal(const Container& c, const PascalOptions& options, bool withListing,
                 std::string& out, std::string& reason) {
  out += "{ Rebuilt from the compiled [Code] section: IFPS container build " +
         std::to_string(c.build) + ". Parameters, locals and globals are named by their place. }\n\n";
  if (withListing) {
    std::string tables;
    WriteTables(c, tables);
    out += Commented(tables) + "\n";
  }
  const std::vector<std::string> importNames = DllImportNames(c);
  PascalOptions named = options;
  named.importNames = &importNames;
  // The procedures first: their calls tell the types the imports are declared with.
  std::string procs;
  ImportTypes importTypes;
  bool ok = true;
  for (std::uint32_t p = 0; p < c.procs.size(); ++p) {
    if (c.procs[p].imported) continue;
    bool decodable = true;
    std::string why;
    WriteProc(c, p, named, withListing, procs, decodable, why, importTypes);
    procs += "\n";
    if (!decodable && ok) ok = false, reason = why;
  }
  WriteTypes(c, out);
  WriteGlobals(c, out);
  WriteImports(c, importNames, importTypes, out);
  out += procs;
  return ok;
}

}  // namespace tavrix::disasm
