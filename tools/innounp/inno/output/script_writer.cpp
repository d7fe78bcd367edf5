#include "innounp/inno/output/script_writer.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "innounp/inno/output/duplicate_names.h"
#include "innounp/inno/output/shown_text.h"

namespace tavrix::inno {

namespace {

// Line breaks inside a value are written as the script writes them, %n, so no stored
// text can start a line (or a section) of its own.
void AppendOneLine(std::string& out, const std::string& value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    // For a CR LF pair the CR is skipped, so the LF alone gives one %n: "a\r\nb" becomes "a%nb",
    // and a lone "\r" or "\n" also becomes %n.
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    if (value[i] == '\r' || value[i] == '\n') out += "%n";
    else if (static_cast<unsigned char>(value[i]) < 0x20) out += '_';  // other control bytes
    else out += value[i];
  }
}

// Used for text written outside an Entry, such as [Setup] values and custom message keys and
// values.
std::string OneLine(const std::string& value) {
  std::string out;
  AppendOneLine(out, value);
  return out;
}

// The compiler stores a component's types as a comma list, but its script takes them
// separated by blanks.
std::string TypeList(std::string stored) {
  // For example, stored "full,compact" becomes "full compact".
  std::replace(stored.begin(), stored.end(), ',', ' ');
  return stored;
}

// The separator is added only once out is non-empty, so an empty list gives "" and leading empty
// items leave no separator behind.
std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// One entry line: "Name: value; " pairs, empty values left out. Written straight into
// one string: an installer may have tens of thousands of entries.
class Entry {
 public:
  // `from` marks where the value starts, so the opening quote is not doubled. The i++ after insert
  // steps past the new quote so it is not doubled again. For example, say "x" is written as "say
  // ""x""".
  Entry& Quote(const char* name, const std::string& value) {
    if (value.empty()) return *this;
    Name(name);
    line_ += '"';
    const std::size_t from = line_.size();
    AppendOneLine(line_, value);
    for (std::size_t i = from; i < line_.size(); ++i)
      if (line_[i] == '"') line_.insert(i++, 1, '"');
    line_ += '"';
    return *this;
  }
  // Unquoted, for values that are names, flags or expressions; line breaks are still folded to %n.
  Entry& Plain(const char* name, const std::string& value) {
    if (value.empty()) return *this;
    Name(name);
    AppendOneLine(line_, value);
    return *this;
  }
  // Adds the six condition parameters in a fixed order; Plain skips each empty one.
  Entry& Conditions(const inno::Conditions& k) {
    return Plain("Components", k.components).Plain("Tasks", k.tasks).Plain("Languages", k.languages)
        .Plain("Check", k.check).Plain("BeforeInstall", k.beforeInstall)
        .Plain("AfterInstall", k.afterInstall);
  }
  Entry& Versions(const WindowsVersions& w) {
    return Plain("MinVersion", w.min).Plain("OnlyBelowVersion", w.onlyBelow);
  }
  // An empty flag list joins to "", so no Flags key is written.
  Entry& Flags(const std::vector<std::string>& flags) { return Plain("Flags", Join(flags, " ")); }
  // Moves the line out, so call it once, as the last link of each chain.
  std::string Line() { return std::move(line_); }

 private:
  // "; " is written only between pairs, so the line starts with the first key and has no trailing
  // separator.
  void Name(const char* name) {
    if (!line_.empty()) line_ += "; ";
    line_ += name;
    line_ += ": ";
  }

  std::string line_;
};

// Collects the whole script text, each line ending in CR LF.
class Script {
 public:
  void Line(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
  }
  // Starts a section. Its header is written with its first entry line, so a section
  // without entries leaves no trace; entries go straight into the text.
  void Section(const char* name) { pending_ = name; }
  // A pending header is written first, after a blank line, and then cleared so it appears once.
  void Entry(const std::string& line) {
    if (pending_) {
      Line("");
      Line(std::string("[") + pending_ + "]");
      pending_ = nullptr;
    }
    Line(line);
  }
  std::string Text() { return std::move(text_); }

 private:
  std::string text_;
  // The section whose header is still owed; null once written or before any Section call. Points
  // at the literal passed to Section.
  const char* pending_ = nullptr;
};

// Splits at the last backslash: "{app}\bin\a.exe" gives "{app}\bin". A path with no backslash
// gives an empty folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "{app}\bin\a.exe" gives "a.exe"; a path with no backslash is returned whole.
std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flags with no [Setup] key of their own: told by other lines or by the compiler alone.
bool IsInternal(std::string_view option) {
  for (const char* name : {"Password", "EncryptionUsed", "ForceCloseApplications", "AppNameHasConsts",
                           "WizardModern", "WizardBorderStyled", "WizardLightButtonsUnstyled",
                           "WizardBevelsHidden", "SignedUninstaller", "BzipUsed", "DetectLanguageUsingLocale",
                           "AdminPrivilegesRequired"})
    if (option == name) return true;
  return false;
}

// Flags whose [Setup] key is on unless the script turns it off (the compiler's default
// set; DisableWelcomePage joined it in 5.5.7).
bool IsOnByDefault(std::string_view option, const SetupVersion& v) {
  // For layouts before 5.5.7 this counts as off by default, so no "=no" line is written for it.
  if (option == "DisableWelcomePage") return v >= V(5, 5, 7);
  for (const char* name : {"DisableStartupPrompt", "CreateAppDir", "UsePreviousAppDir", "UsePreviousGroup",
                           "UsePreviousSetupType", "UsePreviousTasks", "UsePreviousUserInfo",
                           "UsePreviousLanguage", "UpdateUninstallLogAppName", "ShowComponentSizes",
                           "FlatComponentsList", "AlwaysShowComponentsList", "AllowCancelDuringInstall",
                           "AppendDefaultDirName", "AppendDefaultGroupName", "AllowUNCPath",
                           "RestartIfNeededByRun", "WizardImageStretch", "CloseApplications",
                           "RestartApplications", "AllowNetworkDrive", "UsePreviousPrivileges",
                           "WizardKeepAspectRatio", "RedirectionGuard", "Uninstallable",
                           "CreateUninstallRegKey", "WindowStartMaximized", "WindowShowCaption",
                           "WindowResizable"})
    if (option == name) return true;
  return false;
}

// Stored key values come first, empty ones dropped. Then come header-derived keys, then one line
// per option of the layout version.
std::vector<std::string> SetupLines(const SetupInfo& s) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : s.setupValues)
    if (!value.empty()) lines.push_back(key + "=" + OneLine(value));
  // The script's own names for the methods.
  static const char* const kMethods[] = {"none", "zip", "bzip", "lzma", "lzma2", "zstd"};
  // The compression enum's integer value indexes kMethods directly.
  lines.push_back(std::string("Compression=") + kMethods[static_cast<int>(s.header.compression)]);
  lines.push_back("PrivilegesRequired=" + s.header.privilegesRequired);
  if (!s.header.windows.min.empty()) lines.push_back("MinVersion=" + s.header.windows.min);
  if (!s.header.windows.onlyBelow.empty()) lines.push_back("OnlyBelowVersion=" + s.header.windows.onlyBelow);
  // Only counts above one are written; 0 or 1 write nothing.
  if (s.header.slicesPerDisk > 1) lines.push_back("SlicesPerDisk=" + std::to_string(s.header.slicesPerDisk));
  // Written as a script comment line starting with ";", not as a key.
  if (s.header.password) lines.push_back("; The installer asks for a password");
  if (s.header.encryptionUsed) lines.push_back("Encryption=yes");
  if (s.header.encryptionUsed && s.header.passwordCheck.kind == PasswordHash::kPbkdf2Sha256)
    lines.push_back("EncryptionKeyDerivation=pbkdf2/" + std::to_string(s.header.passwordCheck.iterations));
  // Solid compression puts several files in one chunk.
  std::set<std::pair<std::uint32_t, std::uint64_t>> chunks;
  // insert fails on a repeated pair of first slice and chunk offset, meaning one chunk holds
  // several files. The first repeat writes the line once and ends the scan.
  for (const auto& l : s.locations)
    if (!chunks.insert({l.firstSlice, l.chunkOffset}).second) {
      lines.push_back("SolidCompression=yes");
      break;
    }
  if (!s.header.wizardStyle.empty()) lines.push_back("WizardStyle=" + s.header.wizardStyle);
  if (!s.header.architecturesAllowed.empty())
    lines.push_back("ArchitecturesAllowed=" + s.header.architecturesAllowed);
  if (!s.header.architecturesInstallIn64BitMode.empty())
    lines.push_back("ArchitecturesInstallIn64BitMode=" + s.header.architecturesInstallIn64BitMode);
  if (!s.header.disableDirPage.empty()) lines.push_back("DisableDirPage=" + s.header.disableDirPage);
  if (!s.header.disableProgramGroupPage.empty())
    lines.push_back("DisableProgramGroupPage=" + s.header.disableProgramGroupPage);
  // Only the [Setup] texts (empty language) go here; each language's texts go on its [Languages]
  // line.
  for (const auto& file : InfoFiles(s))
    if (file.language.empty()) lines.push_back(file.key + "=" + file.path);
  SetupVersion layout = s.version;
  // The option list and defaults follow s.layout when it is nonzero, otherwise the version itself.
  layout.value = s.layout ? s.layout : s.version.value;
  auto isSet = [&](std::string_view name) {
    return std::find(s.header.options.begin(), s.header.options.end(), name) != s.header.options.end();
  };
  // Internal flags are skipped. ForceCloseApplications turns CloseApplications into "force". A set
  // flag writes yes, and an unset flag that is on by default writes no. An unset flag that is off
  // by default writes nothing.
  for (const char* name : OptionNames(layout)) {
    const std::string_view option = name;
    if (IsInternal(option)) continue;
    if (option == "CloseApplications" && isSet("ForceCloseApplications")) {
      lines.push_back("CloseApplications=force");
    } else if (isSet(option)) {
      lines.push_back(std::string(option) + "=yes");
    } else if (IsOnByDefault(option, layout)) {
      lines.push_back(std::string(option) + "=no");  // the compiler's default is yes
    }
  }
  return lines;
}

}  // namespace

// Utf8SequenceAt returns 1 for every ASCII byte, control bytes included, hence the separate byte
// test. Each rejected byte becomes one "_", and valid sequences are copied whole, so the length is
// kept: "a\nb" becomes "a_b".
std::string ListedPath(std::string path) {
  // Plain printable ASCII, by far the most common, stays as it is.
  if (std::all_of(path.begin(), path.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) return path;
  std::string listed;
  listed.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t n = Utf8SequenceAt(path, i);
    const auto b = static_cast<unsigned char>(path[i]);
    if (n == 0 || b < 0x20 || b == 0x7F) {
      listed += '_';
      ++i;
    } else {
      listed.append(path, i, n);
      i += n;
    }
  }
  return listed;
}

// The [Setup] texts come first in key order, then each language's. A nameless language is labelled
// "default". The fixed [Setup] paths skip ListedPath; language paths carry installer-given names,
// so they pass through it, e.g. embedded\License-german.txt.
std::vector<InfoFile> InfoFiles(const SetupInfo& s) {
  static const char* const kKeys[] = {"LicenseFile", "InfoBeforeFile", "InfoAfterFile"};
  static const char* const kNames[] = {"License", "InfoBefore", "InfoAfter"};
  std::vector<InfoFile> files;
  const std::string* own[] = {&s.header.licenseText, &s.header.infoBeforeText, &s.header.infoAfterText};
  for (std::size_t i = 0; i < 3; ++i)
    if (!own[i]->empty()) files.push_back({kKeys[i], "", std::string("embedded\\") + kNames[i] + ".txt", *own[i]});
  for (const auto& l : s.languages) {
    const std::string language = l.name.empty() ? std::string("default") : l.name;
    const std::string* texts[] = {&l.licenseText, &l.infoBeforeText, &l.infoAfterText};
    for (std::size_t i = 0; i < 3; ++i)
      if (!texts[i]->empty())
        files.push_back({kKeys[i], language,
                         ListedPath("embedded\\" + std::string(kNames[i]) + "-" + language + ".txt"), *texts[i]});
  }
  return files;
}

// "english" gives "english.isl"; an empty name gives "default.isl".
std::string LanguageFileName(const LanguageEntry& language) {
  return (language.name.empty() ? std::string("default") : language.name) + ".isl";
}

// Only entries that are not the uninstaller, have a location index in range and have a destination
// are named by NameCopies.
std::string WriteScript(const SetupInfo& s) {
  std::vector<std::size_t> withData;
  for (std::size_t i = 0; i < s.files.size(); ++i)
    if (!s.files[i].uninstaller && s.files[i].location < s.locations.size() && !s.files[i].destination.empty())
      withData.push_back(i);
  return WriteScript(s, NameCopies(s, withData));
}

std::string WriteScript(const SetupInfo& s, const std::vector<ListedFile>& listed) {
  Script script;
  std::string first = ";InnoSetupVersion=" + s.version.Dotted();
  if (s.version.unicode) first += " (Unicode)";
  script.Line(first);
  script.Section("Setup");
  for (const auto& line : SetupLines(s)) script.Entry(line);

  script.Section("Languages");
  const auto infoFiles = InfoFiles(s);
  for (const auto& l : s.languages) {
    Entry e;
    e.Quote("Name", l.name).Quote("MessagesFile", "embedded\\" + LanguageFileName(l));
    for (const auto& file : infoFiles)
      if (file.language == (l.name.empty() ? std::string("default") : l.name)) e.Quote(file.key.c_str(), file.path);
    script.Entry(e.Line());
  }

  script.Section("CustomMessages");
  for (const auto& m : s.customMessages) {
    std::string key = m.name;
    // Language -1, or an index out of range, keeps the bare name. Otherwise the language name is
    // prefixed: language 0 named "de" with message "Hello" gives "de.Hello=...".
    if (m.language >= 0 && static_cast<std::size_t>(m.language) < s.languages.size())
      key = s.languages[static_cast<std::size_t>(m.language)].name + "." + m.name;
    script.Entry(OneLine(key) + "=" + OneLine(m.value));
  }

  script.Section("Types");
  for (const auto& t : s.types)
    script.Entry(Entry().Quote("Name", t.name).Quote("Description", t.description)
                     .Plain("Languages", t.languages).Plain("Check", t.check).Versions(t.windows)
                     .Flags(t.custom ? std::vector<std::string>{"iscustom"} : std::vector<std::string>{})
                     .Line());

  script.Section("Components");
  for (const auto& c : s.components)
    script.Entry(Entry().Quote("Name", c.name).Quote("Description", c.description)
                     .Plain("Types", TypeList(c.types)).Plain("Languages", c.languages).Plain("Check", c.check)
                     .Versions(c.windows).Flags(c.flags).Line());

  script.Section("Tasks");
  for (const auto& t : s.tasks)
    script.Entry(Entry().Quote("Name", t.name).Quote("Description", t.description)
                     .Quote("GroupDescription", t.groupDescription).Plain("Components", t.components)
                     .Plain("Languages", t.languages).Plain("Check", t.check).Versions(t.windows)
                     .Flags(t.flags).Line());

  script.Section("Dirs");
  for (const auto& d : s.dirs)
    script.Entry(Entry().Quote("Name", d.name).Conditions(d.conditions).Versions(d.windows)
                     .Flags(d.flags).Line());

  script.Section("Files");
  // Stored files are named as the listing names them (copies for one name told apart).
  std::vector<const ListedFile*> sources(s.files.size(), nullptr);
  // Indexes the listing by entry number. Listed entries beyond the file table are ignored, and
  // files not in the listing stay null and fall back to f.source.
  for (const auto& file : listed)
    if (file.entry < sources.size()) sources[file.entry] = &file;
  for (std::size_t i = 0; i < s.files.size(); ++i) {
    const FileEntry& f = s.files[i];
    if (f.uninstaller) continue;
    const bool stored = f.location < s.locations.size();
    // A location index out of range marks the file as external: its own source path is written,
    // and "external" is put first among its flags.
    const ListedFile* copy = stored ? sources[i] : nullptr;
    Entry e;
    e.Quote("Source", copy ? copy->path : f.source).Quote("DestDir", FolderOf(f.destination));
    // A copy listed under a name of its own still goes where the installer writes it.
    if (f.customDestName || !stored || (copy && copy->replacedCopy)) e.Quote("DestName", NameOf(f.destination));
    e.Quote("FontInstall", f.fontName).Quote("StrongAssemblyName", f.assemblyName)
        .Conditions(f.conditions).Versions(f.windows);
    std::vector<std::string> flags = f.flags;
    if (!stored) flags.insert(flags.begin(), "external");
    script.Entry(e.Flags(flags).Line());
  }

  script.Section("Icons");
  for (const auto& i : s.icons)
    script.Entry(Entry().Quote("Name", i.name).Quote("Filename", i.filename)
                     .Quote("Parameters", i.parameters).Quote("WorkingDir", i.workingDir)
                     .Quote("IconFilename", i.iconFile).Quote("Comment", i.comment)
                     .Quote("AppUserModelID", i.appUserModelId)
                     .Plain("IconIndex", i.iconIndex ? std::to_string(i.iconIndex) : "")
                     .Conditions(i.conditions).Versions(i.windows).Flags(i.flags).Line());

  script.Section("INI");
  for (const auto& i : s.iniEntries) {
    Entry e;
    e.Quote("Filename", i.filename).Quote("Section", i.section).Quote("Key", i.key);
    // Only entries marked as having a value get a String key, and Quote still drops an empty one.
    if (i.hasValue) e.Quote("String", i.value);
    script.Entry(e.Conditions(i.conditions).Versions(i.windows).Flags(i.flags).Line());
  }

  for (const auto* list : {&s.installDeletes, &s.uninstallDeletes}) {
    // Both delete lists share one entry format; the section name follows whichever list is being
    // walked.
    script.Section(list == &s.installDeletes ? "InstallDelete" : "UninstallDelete");
    for (const auto& d : *list)
      script.Entry(Entry().Plain("Type", d.type).Quote("Name", d.name).Conditions(d.conditions)
                       .Versions(d.windows).Line());
  }

  script.Section("Registry");
  for (const auto& r : s.registry) {
    Entry e;
    e.Plain("Root", r.root).Quote("Subkey", r.subkey);
    // The "none" type is left out of the line; other types are written as stored.
    if (r.valueType != "none") e.Plain("ValueType", r.valueType);
    e.Quote("ValueName", r.valueName).Quote("ValueData", r.valueData);
    script.Entry(e.Conditions(r.conditions).Versions(r.windows).Flags(r.flags).Line());
  }

  for (const auto* list : {&s.runs, &s.uninstallRuns}) {
    // Both run lists share one entry format, and the section name is picked by the list's address.
    script.Section(list == &s.runs ? "Run" : "UninstallRun");
    for (const auto& r : *list)
      script.Entry(Entry().Quote("Filename", r.filename).Quote("Parameters", r.parameters)
                       .Quote("WorkingDir", r.workingDir).Quote("RunOnceId", r.runOnceId)
                       .Quote("StatusMsg", r.statusMsg).Quote("Verb", r.verb)
                       .Quote("Description", r.description).Conditions(r.conditions)
                       .Versions(r.windows).Flags(r.flags).Line());
  }
  return script.Text();
}

}  // namespace tavrix::inno
