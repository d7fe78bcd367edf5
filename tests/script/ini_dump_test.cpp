/*
 * Checks the [INI] dump. BuildIniDump turns [INI] entries into per-file line lists plus viewer
 * lines, IniViewText joins those into CRLF text, DumpTargetOf maps a file name to components below
 * {dumpedinifiles} or to a refusal, and DumpIni writes the files and reports what was written,
 * refused or failed. DumpOf prepends the section header so cases list only entries. A seeded
 * generator feeds thousands of random entries both to BuildIniDump and to PlainDump, a direct
 * reference reading, and requires identical output. File tests run in temporary folders and plant
 * links to check that files outside the dump folder stay unchanged.
 */
#include "script/ini_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "script/ini_dump_files.h"
#include "script_fixture.h"

namespace tavrix {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

IniDump DumpOf(const Lines& entries, const std::string& folder = "/out/", bool appOnly = false,
               ScriptState* messages = nullptr) {
  Lines script = {"[INI]"};
  script.insert(script.end(), entries.begin(), entries.end());
  static const ScriptState none;
  // ContextOf is given a state either way: the caller's, or a static empty one when none is
  // passed.
  const ScriptState& state = messages ? *messages : none;
  return BuildIniDump(script, {folder, appOnly, test::ContextOf(state)});
}

TEST(IniDump, Files) {
  // files lists each expected path with its lines; every section ends in an empty line, and an
  // empty list means no file is produced.
  struct Case {
    const char* name;
    Lines entries;
    std::vector<DumpedIniFile> files;
    bool appOnly = false;
  };
  // A constant folder keeps its name while {app} in a value gains the dump folder
  // ("/out/{app}\bin"); with appOnly {app} itself becomes the folder without its slash. No
  // Filename means win.ini. Section and key names ignore case and keep their first spelling, the
  // later value wins, and Entry/Value stand in for Key/String. A section without a key produces no
  // file. {code:...} becomes {code_...}, and invalid characters are stripped from the last
  // component only.
  const Case cases[] = {
      {"ConstantFolderRelocated",
       {R"(Filename: "{win}\my.ini"; Section: "Options"; Key: "Path"; String: "{app}\bin")"},
       {{R"({win}\my.ini)", {"[Options]", R"(Path=/out/{app}\bin)", ""}}}},
      {"AppOnly",
       {R"(Filename: "{app}\my.ini"; Section: "Options"; Key: "Path"; String: "{app}\bin")"},
       {{R"({app}\my.ini)", {"[Options]", R"(Path=/out\bin)", ""}}}, true},
      {"NoFilenameIsWinIni", {R"(Section: "S"; Key: "K"; String: "V")"}, {{"win.ini", {"[S]", "K=V", ""}}}},
      {"LaterValueWinsSectionsPerFile",
       {R"(Filename: "a.ini"; Section: "S"; Key: "K"; String: "1")",
        R"(Filename: "b.ini"; Section: "S"; Key: "K"; String: "2")",
        R"(Filename: "a.ini"; Section: "s"; Key: "k"; String: "3")",
        R"(Filename: "a.ini"; Section: "T"; Entry: "E"; Value: "4")"},
       {{"a.ini", {"[S]", "K=3", "", "[T]", "E=4", ""}}, {"b.ini", {"[S]", "K=2", ""}}}},
      {"NameSharingAPrefixStaysApart",
       {R"(Filename: "a.ini2"; Section: "S"; Key: "K"; String: "1")",
        R"(Filename: "a.ini"; Section: "S"; Key: "K"; String: "2")"},
       {{"a.ini2", {"[S]", "K=1", ""}}, {"a.ini", {"[S]", "K=2", ""}}}},
      {"SectionWithoutKeyDropped",
       {R"(Filename: "x.ini"; Section: "Obsolete"; Flags: uninsdeletesection)"}, {}},
      {"CodeConstantMadeHarmless",
       {R"(Filename: "{app}\{code:GetIni}"; Section: "S"; Key: "K"; String: "V")"},
       {{R"({app}\{code_GetIni})", {"[S]", "K=V", ""}}}},
      {"NameCharactersStrippedFolderKept",
       {R"(Filename: "C:\Da:ta\a<b>.ini"; Section: "S"; Key: "K"; String: "V")"},
       {{R"(C:\Da:ta\ab.ini)", {"[S]", "K=V", ""}}}},
  };
  for (const auto& c : cases) {
    const IniDump dump = DumpOf(c.entries, "/out/", c.appOnly);
    // The counts are compared with ASSERT first so the index loop cannot read past dump.files.
    ASSERT_EQ(dump.files.size(), c.files.size()) << c.name;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(dump.files[i].path, c.files[i].path) << c.name;
      EXPECT_EQ(dump.files[i].lines, c.files[i].lines) << c.name;
    }
  }
}

// The store by a plain reading, for entries without constants: files in order of first
// appearance, in each its sections, in each its keys, each key with its last value; names
// compare without letter case and keep their first spelling.
struct PlainEntry {
  // An empty section or key means the entry adds no key, though its file still takes its place in
  // the file order.
  std::string file, section, key, value;
};

IniDump PlainDump(const std::vector<PlainEntry>& entries) {
  struct Section {
    std::string file, name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<std::string> files;
  std::vector<Section> sections;
  for (const auto& e : entries) {
    // Files are recorded before the empty-key check, so a file whose entries all lack a key still
    // gets a viewer block but no DumpedIniFile.
    if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return EqualsNoCase(f, e.file); }))
      files.push_back(e.file);
    if (e.section.empty() || e.key.empty()) continue;
    auto section = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
      return EqualsNoCase(s.file, e.file) && EqualsNoCase(s.name, e.section);
    });
    // New sections are appended, so section order is first appearance across the whole input.
    if (section == sections.end()) section = sections.insert(sections.end(), Section{e.file, e.section, {}});
    auto key = std::find_if(section->keys.begin(), section->keys.end(),
                            [&](const auto& k) { return EqualsNoCase(k.first, e.key); });
    // A repeated key keeps its first spelling and position; only its value changes.
    if (key == section->keys.end()) section->keys.emplace_back(e.key, e.value);
    else key->second = e.value;
  }
  IniDump dump;
  for (const auto& file : files) {
    DumpedIniFile out{file, {}};
    for (const auto& section : sections) {
      if (!EqualsNoCase(section.file, file)) continue;
      out.lines.push_back("[" + section.name + "]");
      for (const auto& [key, value] : section.keys) out.lines.push_back(key + "=" + value);
      out.lines.emplace_back();
    }
    // Each file's viewer block opens with 79 dashes, a ";File:" line and a line holding one blank,
    // then the file's lines.
    dump.viewerLines.insert(dump.viewerLines.end(), {std::string(79, '-'), ";File:" + file, " "});
    dump.viewerLines.insert(dump.viewerLines.end(), out.lines.begin(), out.lines.end());
    if (!out.lines.empty()) dump.files.push_back(std::move(out));
  }
  return dump;
}

// Many entries drawn from small pools of names in mixed case: repeated files, sections and
// keys, later values, entries without a key; the dump must read them as the plain reading.
TEST(IniDump, RepeatedNamesAsThePlainReading) {
  // {app}\c.ini and {APP}\C.ini must count as one file, while a.ini2 must stay apart from a.ini.
  const char* files[] = {"a.ini", "A.INI", "b.ini", R"({app}\c.ini)", R"({APP}\C.ini)", "a.ini2"};
  const char* sections[] = {"S", "s", "Main", "MAIN", "Other", "oTHER"};  // an entry needs one
  const char* keys[] = {"K", "k", "Path", "PATH", "x", ""};  // and twenty numbered ones
  std::vector<PlainEntry> entries;
  Lines script;
  // A fixed seed and a linear congruential step give the same sequence on every run; the upper
  // bits drive the choice.
  std::uint32_t state = 12345;
  auto pick = [&state](std::size_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int n = 0; n < 3000; ++n) {
    PlainEntry e{files[pick(6)], sections[pick(6)], keys[pick(6)], "v" + std::to_string(n)};
    // Half the entries that have a key swap it for KEY or key plus a number from 0 to 19, adding
    // mixed-case repeats beyond the pool.
    if (!e.key.empty() && pick(2)) e.key = (pick(2) ? "KEY" : "key") + std::to_string(pick(20));
    std::string line = "Filename: \"" + e.file + "\"; Section: \"" + e.section + "\"";
    // An empty key writes no key field at all; Key/Entry and String/Value are picked at random so
    // both spellings must read alike.
    if (!e.key.empty()) line += pick(2) ? "; Key: \"" + e.key + "\"" : "; Entry: \"" + e.key + "\"";
    line += pick(2) ? "; String: \"" + e.value + "\"" : "; Value: \"" + e.value + "\"";
    script.push_back(line);
    entries.push_back(std::move(e));
  }
  const IniDump dump = DumpOf(script);
  const IniDump plain = PlainDump(entries);
  // Viewer lines are compared too, so files whose entries all lack a key must still appear there.
  EXPECT_EQ(dump.viewerLines, plain.viewerLines);
  ASSERT_EQ(dump.files.size(), plain.files.size());
  for (std::size_t i = 0; i < plain.files.size(); ++i) {
    EXPECT_EQ(dump.files[i].path, plain.files[i].path);
    EXPECT_EQ(dump.files[i].lines, plain.files[i].lines);
  }
}

TEST(IniDump, CustomMessages) {
  ScriptState state = test::StateOf({"[CustomMessages]", "Direct=Found", "en.Lang=English", "de.Lang=Deutsch",
                                     "en.File=en-file"});
  state.LanguageNames = "en;de;";
  // The file name takes the first language that has the message. A {cm:...} with per-language
  // values stays literal and is preceded by one ";lang-constant=value" comment line per language,
  // both before the section header and before the key line, while the unprefixed {cm:Direct,1} in
  // the key becomes Found1.
  const IniDump dump = DumpOf({R"(Filename: "{cm:File}.ini"; Section: "{cm:Lang}"; Key: "{cm:Direct,1}"; String: "{cm:Lang}")"},
                              "/out/", false, &state);
  ASSERT_EQ(dump.files.size(), 1u);
  EXPECT_EQ(dump.files[0].path, "en-file.ini");  // first language that has it
  EXPECT_EQ(dump.files[0].lines,
            (Lines{";en-{cm:Lang}=English", ";de-{cm:Lang}=Deutsch", "[{cm:Lang}]", ";en-{cm:Lang}=English",
                   ";de-{cm:Lang}=Deutsch", "Found1={cm:Lang}", ""}));
}

TEST(IniDump, ViewerText) {
  const Lines script = {"[INI]", R"(Section: "S"; Key: "K"; String: "V")"};
  // Every line, the last included, ends with CRLF.
  EXPECT_EQ(IniViewText(script, {"/out/", false, {}}),
            std::string(79, '-') + "\r\n;File:win.ini\r\n \r\n[S]\r\nK=V\r\n\r\n");
  // A script with no [INI] section gives empty text rather than a bare header.
  EXPECT_EQ(IniViewText({"[Setup]"}, {"/out/", false, {}}), "");
}

TEST(IniDumpTargets, Mapping) {
  struct Case {
    std::string path;
    Lines components;  // empty: refused
  };
  // Accepted names lose a drive letter or leading backslash, drop "." and empty components, and
  // keep constants such as {win} or {app} as folder names. Refused are any ".." step with either
  // separator, UNC and POSIX absolute paths, a drive-relative name such as D:evil, a drive letter
  // past the start, a name ending in a separator, and an embedded NUL.
  const Case cases[] = {
      {"my.ini", {"{dumpedinifiles}", "my.ini"}},
      {R"({win}\my.ini)", {"{dumpedinifiles}", "{win}", "my.ini"}},
      {R"(C:\Data\app.ini)", {"{dumpedinifiles}", "Data", "app.ini"}},
      {R"(\Windows\app.ini)", {"{dumpedinifiles}", "Windows", "app.ini"}},
      {R"(C:\app.ini)", {"{dumpedinifiles}", "app.ini"}},
      {R"({app}\.\x\\y.ini)", {"{dumpedinifiles}", "{app}", "x", "y.ini"}},
      {R"(..\evil.ini)", {}},
      {R"({app}\..\..\..\evil.ini)", {}},
      {R"({app}/../../evil.ini)", {}},
      {R"(..)", {}},
      {R"(\\server\share\evil.ini)", {}},
      {R"(/etc/evil.ini)", {}},
      {R"(D:evil\x.ini)", {}},
      {R"(x\C:\y\z.ini)", {}},
      {R"({app}\)", {}},
      {std::string("a\0b\\x.ini", 9), {}},
  };
  for (const auto& c : cases) {
    const IniDumpTarget target = DumpTargetOf(c.path);
    EXPECT_EQ(target.components, c.components) << c.path;
    // Exactly one of components and refusal is filled for each name.
    EXPECT_EQ(target.refusal.empty(), !c.components.empty()) << c.path;
  }
}

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

TEST(IniDumpFiles, DemoScript) {
  test::TempFolder folder;
  ScriptState state = test::StateOf(test::DemoScriptLines());
  state.LanguageNames = "en;ru;";
  // {app} in a value expands to the dump folder's {app} path while {language} stays; per-language
  // messages add a comment line per language, the ru text held as code page 1251 bytes.
  const IniDumpReport report = DumpIni(state.Lines, {folder.Path(), false, test::ContextOf(state)});
  EXPECT_EQ(report.written, 2);
  EXPECT_TRUE(report.refused.empty());
  EXPECT_TRUE(report.failed.empty());
  const std::string app = folder.Path() + "{app}";
  EXPECT_EQ(test::ReadWholeFile(folder.Path() + "{dumpedinifiles}/{app}/config.ini"),
            "[General]\r\nLanguage={language}\r\nInstallDir=" + app + "\r\n\r\n"
            "[Window]\r\nWidth=800\r\n;en-{cm:Greeting}=Welcome to the Tavrix Demo setup\r\n"
            ";ru-{cm:Greeting}=" + platform::ConvertText("Добро пожаловать в установку Tavrix Demo", "UTF-8", "CP1251") +
            "\r\nGreeting={cm:Greeting}\r\n\r\n");
  EXPECT_EQ(test::ReadWholeFile(folder.Path() + "{dumpedinifiles}/{win}/tavrixdemo.ini"),
            "[Paths]\r\nHome=" + app + "\r\n\r\n");
}

TEST(IniDumpFiles, HostileNamesWriteNothingOutside) {
  test::TempFolder root;
  const fs::path dumpFolder = root.Dir() / "dump";
  const fs::path outside = root.Dir() / "outside";
  fs::create_directories(dumpFolder / "{dumpedinifiles}");
  fs::create_directories(outside);
  std::ofstream(outside / "victim.ini") << "keep";
  // Links planted in the dump folder: a folder and a file.
  fs::create_directory_symlink(outside, dumpFolder / "{dumpedinifiles}" / "linked");
  fs::create_symlink(outside / "victim.ini", dumpFolder / "{dumpedinifiles}" / "victim.ini");

  // Eight of the nine entries must be refused: parent steps, an absolute path into outside, a UNC
  // name, a drive-relative name, a {reg:...} default that expands to parent steps, and names that
  // pass through the planted folder link or land on the planted file link.
  const Lines script = {
      "[INI]",
      R"(Filename: "..\..\outside\a.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "{app}/../../../outside\b.ini"; Section: "S"; Key: "K"; String: "V")",
      "Filename: \"" + outside.string() + "\\c.ini\"; Section: \"S\"; Key: \"K\"; String: \"V\"",
      R"(Filename: "\\server\share\d.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "D:evil\e.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "{reg:HKLM\Software\X,Dir|..\..\outside}\f.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "linked\g.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "victim.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "{app}\good.ini"; Section: "S"; Key: "K"; String: "V")",
  };
  // The context is default, so the {reg:...} entry has no reader and expands to its default text.
  const IniDumpReport report = DumpIni(script, {dumpFolder.string() + "/", false, {}});
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(report.refused.size(), 8u);
  EXPECT_TRUE(report.failed.empty());
  // outside must still hold only victim.ini with its old text, and the planted file link must
  // still be a link.
  EXPECT_EQ(FilesBelow(outside), (std::set<std::string>{"victim.ini"}));
  EXPECT_EQ(test::ReadWholeFile((outside / "victim.ini").string()), "keep");
  EXPECT_TRUE(fs::exists(dumpFolder / "{dumpedinifiles}" / "{app}" / "good.ini"));
  EXPECT_TRUE(fs::is_symlink(dumpFolder / "{dumpedinifiles}" / "victim.ini"));
}

TEST(IniDumpFiles, ExistingHardLinkIsReplacedNotWrittenThrough) {
  test::TempFolder root;
  const fs::path outside = root.Dir() / "kept.ini";
  std::ofstream(outside) << "keep";
  fs::create_directories(root.Dir() / "dump" / "{dumpedinifiles}");
  // The hard link shares its file with kept.ini, so the dump must replace the x.ini entry instead
  // of writing into it; kept.ini keeps "keep".
  fs::create_hard_link(outside, root.Dir() / "dump" / "{dumpedinifiles}" / "x.ini");
  const IniDumpReport report =
      DumpIni({"[INI]", R"(Filename: "x.ini"; Section: "S"; Key: "K"; String: "V")"}, {(root.Dir() / "dump").string(), false, {}});
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(test::ReadWholeFile(outside.string()), "keep");
  EXPECT_EQ(test::ReadWholeFile((root.Dir() / "dump" / "{dumpedinifiles}" / "x.ini").string()), "[S]\r\nK=V\r\n\r\n");
}

}  // namespace
}  // namespace tavrix
