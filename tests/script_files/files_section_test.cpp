/*
 * Checks how a script's [Files] section becomes a selection of source files, renames and notices,
 * and how the extract choices are prepared from the same lines. Script wraps entries after a
 * version comment and a [Files] header. Renamed flattens each rename to one string so that cases
 * compare plain text. A parameterised table runs SelectFilesFromScript over modes, language
 * filters and the check-ignoring flag. Separate tests cover a script without [Files], the counts
 * and caption of PrepareExtractChoices, and how LanguageItems splits a list.
 */
#include "script/files_section.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

// Entries follow a version comment, a blank line and the [Files] header, and a blank line is
// appended after them.
ScriptLines Script(std::vector<std::string> entries) {
  ScriptLines lines = {";InnoSetupVersion=5.5.0 (Unicode)", "", "[Files]"};
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.push_back("");
  return lines;
}

// One readme entry with a DestName, a Languages filter and a flag. Several cases reuse it under
// different languages and modes.
const std::string kReadme =
    R"(Source: "{app}\readme.txt"; DestDir: "{app}"; DestName: "readme_en.txt"; Languages: english; Flags: isreadme)";

std::string Renamed(const ScriptRename& r) {
  std::string path;
  for (const auto& part : r.folder) path += part + "/";
  return path + r.from + ">" + path + r.to;
}

std::vector<std::string> Renames(const ScriptSelection& s) {
  std::vector<std::string> out;
  for (const auto& r : s.renames) out.push_back(Renamed(r));
  return out;
}

using Strings = std::vector<std::string>;

// One table row. It holds the [Files] entries, the mode, language and ignore-check arguments, and
// the expected files, flattened renames and notices, each in order.
struct SelectCase {
  const char* name;
  Strings entries;
  ScriptMode mode;
  std::optional<std::string> language;
  bool ignoreCheck;
  Strings files;
  Strings renames;
  Strings notices;
};

class SelectCases : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectCases, FilesRenamesAndNotices) {
  const auto& c = GetParam();
  ScriptSelection s = SelectFilesFromScript(Script(c.entries), c.mode, c.language, c.ignoreCheck);
  EXPECT_EQ(s.files, c.files);
  EXPECT_EQ(Renames(s), c.renames);
  EXPECT_EQ(s.notices, c.notices);
}

// Files keep their Source exactly as written. The language filter is a plain substring test, so
// "man" matches "english german". An entry with a Check gets no rename unless checks are ignored.
// Drive-relative, parent-climbing and absolute DestNames leave the file listed but give no rename.
// A wildcard source is dropped and adds a notice. A source with no constant is listed, gets no
// rename, and adds one notice each. In App mode the {app} part leaves the rename. There,
// {sys}\s.dll is dropped, and the two kept sources, not directly in an {app} folder, get no
// rename.
INSTANTIATE_TEST_SUITE_P(
    Entries, SelectCases,
    ::testing::Values(
        SelectCase{"LanguageMatches", {kReadme}, ScriptMode::All, "english", false,
                   {"{app}\\readme.txt"}, {"{app}/readme.txt>{app}/readme_en.txt"}, {}},
        SelectCase{"OtherLanguageTakesNothing", {kReadme}, ScriptMode::All, "german", false, {}, {}, {}},
        SelectCase{"NoLanguageFilterTakesAll", {kReadme}, ScriptMode::All, std::nullopt, false,
                   {"{app}\\readme.txt"}, {"{app}/readme.txt>{app}/readme_en.txt"}, {}},
        SelectCase{"AppModeDropsTheAppFolder", {kReadme}, ScriptMode::App, "english", false,
                   {"{app}\\readme.txt"}, {"readme.txt>readme_en.txt"}, {}},
        SelectCase{"LanguageIsPlainSubstring",
                   {R"(Source: "{app}\a.txt"; Languages: english german)"}, ScriptMode::All, "man", false,
                   {"{app}\\a.txt"}, {}, {}},
        SelectCase{"CheckEntryGetsNoRename",
                   {R"(Source: "{app}\a.txt"; DestName: "b.txt"; Check: IsWin64)"}, ScriptMode::All,
                   std::nullopt, false, {"{app}\\a.txt"}, {}, {}},
        SelectCase{"CheckEntryRenamedWhenIgnored",
                   {R"(Source: "{app}\a.txt"; DestName: "b.txt"; Check: IsWin64)"}, ScriptMode::All,
                   std::nullopt, true, {"{app}\\a.txt"}, {"{app}/a.txt>{app}/b.txt"}, {}},
        SelectCase{"InvalidDestNamesGiveNoRename",
                   {R"(Source: "{app}\a.txt"; DestName: "C:b.txt")",
                    R"(Source: "{app}\c.txt"; DestName: "..\..\evil")",
                    R"(Source: "{app}\d.txt"; DestName: "/etc/passwd")"},
                   ScriptMode::All, std::nullopt, false,
                   {"{app}\\a.txt", "{app}\\c.txt", "{app}\\d.txt"}, {}, {}},
        SelectCase{"WildcardReportedAndSkipped",
                   {R"(Source: "{app}\*.dll"; DestName: "x.dll")", R"(Source: "{app}\b.txt")"},
                   ScriptMode::All, std::nullopt, false, {"{app}\\b.txt"}, {},
                   {std::string(kWildcardNotice)}},
        SelectCase{"SourceWithoutConstantIsNotRenamed",
                   {R"(Source: "\etc\passwd"; DestName: "x")", R"(Source: "C:\x.txt"; DestName: "y")"},
                   ScriptMode::All, std::nullopt, false, {"\\etc\\passwd", "C:\\x.txt"}, {},
                   {std::string(kUnknownConstantNotice), std::string(kUnknownConstantNotice)}},
        SelectCase{"ForwardSlashesAndDeepFolders",
                   {R"(Source: "{app}/bin/x.dll"; DestName: "y.dll")"}, ScriptMode::All, std::nullopt,
                   false, {"{app}/bin/x.dll"}, {"{app}/bin/x.dll>{app}/bin/y.dll"}, {}},
        SelectCase{"AppModeOnlyForFilesBelowApp",
                   {R"(Source: "{tmp}\{app}\x.dll"; DestName: "y.dll")",
                    R"(Source: "{app}x\z.dll"; DestName: "w.dll")", R"(Source: "{sys}\s.dll")"},
                   ScriptMode::App, std::nullopt, false, {"{tmp}\\{app}\\x.dll", "{app}x\\z.dll"}, {},
                   {}},
        // The rename step refuses what would leave the folder; selection keeps it as written.
        SelectCase{"DotDotInSourceKeptForTheRenameStep",
                   {R"(Source: "{app}\..\..\x.dll"; DestDir: "..\.."; DestName: "y.dll")"},
                   ScriptMode::All, std::nullopt, false, {"{app}\\..\\..\\x.dll"},
                   {"{app}/../../x.dll>{app}/../../y.dll"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no [Files] section there is nothing to select and nothing to rename.
TEST(SelectFilesFromScript, NoFilesSectionGivesNothing) {
  ScriptSelection s = SelectFilesFromScript({"[Setup]", "AppName=x"}, ScriptMode::All, std::nullopt, false);
  EXPECT_TRUE(s.files.empty());
  EXPECT_TRUE(s.renames.empty());
}

// Only entries with a DestName are counted: a and c without a Check, e with one, while g counts
// nowhere. When check entries count (true), the total is 3, renameMarker is 1 and the caption
// gains a marker suffix. When they do not, the check count drops to 0, the total to 2 and the
// caption stays plain. An empty language list never gives a language row.
TEST(PrepareExtractChoices, CountsRenamesAndDecoratesCaptionWhenCheckEntriesCount) {
  ScriptLines lines = Script({R"(Source: "{app}\a"; DestName: "b")", R"(Source: "{app}\c"; DestName: "d")",
                              R"(Source: "{app}\e"; DestName: "f"; Check: X)", R"(Source: "{app}\g")"});
  ExtractChoices on = PrepareExtractChoices(lines, "", true, "Rename");
  EXPECT_EQ(on.counts.withoutCheck, 2);
  EXPECT_EQ(on.counts.withCheck, 1);
  EXPECT_EQ(on.counts.total, 3);
  EXPECT_TRUE(on.renameBox);
  EXPECT_FALSE(on.languageRow);
  EXPECT_EQ(on.renameMarker, 1);
  EXPECT_EQ(on.renameCaption, "Rename (\xE2\x80\xA2)");

  ExtractChoices off = PrepareExtractChoices(lines, "", false, "Rename");
  EXPECT_EQ(off.counts.withCheck, 0);
  EXPECT_EQ(off.counts.total, 2);
  EXPECT_EQ(off.renameMarker, 0);
  EXPECT_EQ(off.renameCaption, "Rename");
}

// The language row needs both a non-empty language list and an entry with Languages. When it is
// shown, the rename box is not, even though kReadme has a DestName. Without a Languages entry the
// list stays empty and the rename box appears. With neither a DestName nor languages, nothing is
// offered.
TEST(PrepareExtractChoices, LanguageRowNeedsLanguagesAndEntriesUsingThem) {
  ScriptLines withLanguages = Script({kReadme});
  ExtractChoices row = PrepareExtractChoices(withLanguages, "english;german;", false, "R");
  EXPECT_TRUE(row.languageRow);
  EXPECT_FALSE(row.renameBox);  // only one of the two groups is offered
  EXPECT_EQ(row.languages, (Strings{"english", "german"}));

  ExtractChoices noEntryUsesThem = PrepareExtractChoices(Script({R"(Source: "{app}\a"; DestName: "b")"}),
                                                         "english;", false, "R");
  EXPECT_FALSE(noEntryUsesThem.languageRow);
  EXPECT_TRUE(noEntryUsesThem.languages.empty());
  EXPECT_TRUE(noEntryUsesThem.renameBox);

  ExtractChoices nothing = PrepareExtractChoices(Script({R"(Source: "{app}\a")"}), "", false, "R");
  EXPECT_FALSE(nothing.languageRow);
  EXPECT_FALSE(nothing.renameBox);
}

// Splitting on ';' ends at the first empty item, so "c" after ";;" is lost. A trailing ';' adds
// nothing, and an empty string gives no items.
TEST(LanguageItems, StopAtTheFirstEmptyItem) {
  EXPECT_EQ(LanguageItems("a;b;;c;"), (Strings{"a", "b"}));
  EXPECT_EQ(LanguageItems("a;b"), (Strings{"a", "b"}));
  EXPECT_TRUE(LanguageItems("").empty());
}

}  // namespace
}  // namespace tavrix
