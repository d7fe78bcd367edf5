/*
 * Builds the constant-to-folder map for a default Windows and substitutes it into text.
 * DefaultWindowsFolders reads PrivilegesRequired and ArchitecturesInstallIn64BitMode and adds the
 * fixed folders first. It then adds {group} and {app}, whose values are themselves expanded
 * against the map built so far, so the order of entries matters. WithWindowsFolders scans the text
 * once, copying it except for brace constants, which it looks up by linear search on their
 * lowercase form.
 */
#include "script/windows_folders.h"

#include "core/ascii_text.h"
#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/script_sections.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

// A setup value with the constants the program can answer resolved: {reg:} (its default
// where there is no registry), {cm:} and the brace escapes.
std::string ResolvedSetupValue(const ScriptLines& lines, std::string_view key, const ConstantContext& context) {
  // Brace escapes are decoded first, then {reg:} is expanded, then {cm:}.
  std::string value = DecodeBraceEscapes(ReadSetupValue(lines, key));
  if (ContainsNoCase(value, "{reg:")) value = ExpandRegConstant(value, context);
  if (ContainsNoCase(value, "{cm:")) value = ExpandCMFirstFound(value, context);
  return value;
}

// Entries are appended without a check, and the lookup takes the first name that matches. Keys
// must be lowercase, since WithWindowsFolders lowers the text before comparing.
void Add(WindowsFolders& map, std::string constant, std::string folder) {
  map.folders.emplace_back(std::move(constant), std::move(folder));
}

}  // namespace

WindowsFolders DefaultWindowsFolders(const ScriptLines& lines, const ConstantContext& context) {
  const std::string privileges = AsciiLower(TrimBlanks(ReadSetupValue(lines, "PrivilegesRequired")));
  // Any value other than lowest or none counts as administrative, including an empty or missing
  // one. The test ignores case and surrounding blanks.
  const bool admin = privileges != "lowest" && privileges != "none";
  // Any non-blank value picks 64-bit mode, whatever architectures it names.
  const bool mode64 = !TrimBlanks(ReadSetupValue(lines, "ArchitecturesInstallIn64BitMode")).empty();
  const std::string user = "C:\\Users\\" + std::string(kPlaceholderUser);
  const std::string roaming = user + "\\AppData\\Roaming", local = user + "\\AppData\\Local";
  const std::string userShell = roaming + "\\Microsoft\\Windows", commonShell = "C:\\ProgramData\\Microsoft\\Windows";
  const std::string pf32 = "C:\\Program Files (x86)", pf64 = "C:\\Program Files";
  // Only {pf}, {cf} and what derives from them follow the mode; {pf32} and {pf64} are fixed.
  const std::string pf = mode64 ? pf64 : pf32;
  const std::string cf = pf + "\\Common Files";
  const std::string userPf = local + "\\Programs";

  WindowsFolders map;
  // Each pair: the user's folder and the common one; {auto...} is the one the mode picks.
  auto addPair = [&](const std::string& name, const std::string& userFolder, const std::string& commonFolder) {
    Add(map, "{user" + name + "}", userFolder);
    Add(map, "{common" + name + "}", commonFolder);
    // In administrative mode {auto...} takes the common folder, otherwise the user's.
    Add(map, "{auto" + name + "}", admin ? commonFolder : userFolder);
  };
  Add(map, "{win}", "C:\\Windows");
  Add(map, "{sys}", "C:\\Windows\\System32");
  Add(map, "{syswow64}", "C:\\Windows\\SysWOW64");
  Add(map, "{sd}", "C:");
  Add(map, "{cmd}", "C:\\Windows\\System32\\cmd.exe");
  Add(map, "{username}", std::string(kPlaceholderUser));
  Add(map, "{pf}", pf);
  for (const char* name : {"{pf32}", "{commonpf32}"}) Add(map, name, pf32);
  for (const char* name : {"{pf64}", "{commonpf64}"}) Add(map, name, pf64);
  Add(map, "{cf}", cf);
  for (const char* name : {"{cf32}", "{commoncf32}"}) Add(map, name, pf32 + "\\Common Files");
  for (const char* name : {"{cf64}", "{commoncf64}"}) Add(map, name, pf64 + "\\Common Files");
  Add(map, "{dao}", cf + "\\Microsoft Shared\\DAO");
  addPair("pf", userPf, pf);
  addPair("cf", userPf + "\\Common", cf);
  addPair("appdata", roaming, "C:\\ProgramData");
  Add(map, "{localappdata}", local);
  addPair("docs", user + "\\Documents", "C:\\Users\\Public\\Documents");
  addPair("desktop", user + "\\Desktop", "C:\\Users\\Public\\Desktop");
  addPair("programs", userShell + "\\Start Menu\\Programs", commonShell + "\\Start Menu\\Programs");
  addPair("startmenu", userShell + "\\Start Menu", commonShell + "\\Start Menu");
  addPair("startup", userShell + "\\Start Menu\\Programs\\Startup", commonShell + "\\Start Menu\\Programs\\Startup");
  addPair("templates", userShell + "\\Templates", commonShell + "\\Templates");
  // Windows keeps no common favourites: both name the user's.
  addPair("favorites", user + "\\Favorites", user + "\\Favorites");
  addPair("fonts", local + "\\Microsoft\\Windows\\Fonts", "C:\\Windows\\Fonts");
  Add(map, "{fonts}", "C:\\Windows\\Fonts");
  Add(map, "{usersendto}", userShell + "\\SendTo");
  Add(map, "{sendto}", userShell + "\\SendTo");
  Add(map, "{usersavedgames}", user + "\\Saved Games");

  // Expanded against the map before {app} is added, so an {app} inside the group name stays as
  // written.
  const std::string group = ResolvedSetupValue(lines, "DefaultGroupName", context);
  if (!TrimBlanks(group).empty()) {
    const std::string programs = admin ? commonShell + "\\Start Menu\\Programs" : userShell + "\\Start Menu\\Programs";
    // For example, DefaultGroupName "My App" in non-administrative mode gives
    // "C:\Users\User\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\My App".
    Add(map, "{group}", programs + "\\" + WithoutTrailingSeparator(WithWindowsFolders(group, map)));
  }
  // {app} last: DefaultDirName is made of the folders above.
  const std::string app = ResolvedSetupValue(lines, "DefaultDirName", context);
  // For example, "{autopf}\Foo" in administrative 64-bit mode gives "C:\Program Files\Foo". A
  // blank value adds no entry, so "{app}" is left as it is.
  if (!TrimBlanks(app).empty()) Add(map, "{app}", WithoutTrailingSeparator(WithWindowsFolders(app, map)));
  return map;
}

std::string WithWindowsFolders(std::string_view text, const WindowsFolders& map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '{') {
      out += text[i++];
      continue;
    }
    // "{{" is a brace written as text.
    if (i + 1 < text.size() && text[i + 1] == '{') {
      // The escape is copied as it is, and both characters are skipped so the second brace does
      // not start a constant.
      out += "{{";
      i += 2;
      continue;
    }
    // The constant's text as BraceConstantAt gives it serves both as the lookup key, once
    // lowercased, and as the distance to step forward.
    const std::string_view constant = BraceConstantAt(text, i);
    const std::string lower = AsciiLower(constant);
    std::string_view replacement = constant;
    for (const auto& [name, folder] : map.folders)
      if (name == lower) {
        replacement = folder;
        break;
      }
    // Unknown constants are copied unchanged, in their original letter case.
    out += replacement;
    i += constant.size();
  }
  return out;
}

}  // namespace tavrix
