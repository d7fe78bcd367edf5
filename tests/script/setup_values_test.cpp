/*
 * Tests the texts derived from the [Setup] values. ApplicationText builds " - [name version]" from
 * AppName, AppVerName and AppVersion after expanding constants through the custom messages of the
 * first language or a {reg:} default. WindowTitle adds the path, the application text or both to
 * the program title depending on its mode. LoadFolderNameSuggestions turns the same values and
 * DefaultDirName into sorted folder names.
 */
#include "script/setup_values.h"

#include <gtest/gtest.h>

#include "script_fixture.h"

namespace tavrix {
namespace {

// One case: the lines placed after [Setup] and the application text expected.
struct TitleCase {
  const char* name;
  ScriptLines setup;  // lines after [Setup]
  std::string applicationText;
};

class ApplicationTexts : public ::testing::TestWithParam<TitleCase> {};

// Only en has AppTitle, so a {cm:AppTitle} reference takes its text from the first listed
// language.
TEST_P(ApplicationTexts, Compose) {
  ScriptLines lines = {"[Setup]"};
  lines.insert(lines.end(), GetParam().setup.begin(), GetParam().setup.end());
  lines.insert(lines.end(), {"", "[CustomMessages]", "en.AppTitle=Demo Tool", "ru.Other=x"});
  ScriptState state = test::StateOf(lines);
  state.LanguageNames = "en;ru;";
  EXPECT_EQ(ApplicationText(state.Lines, test::ContextOf(state)), GetParam().applicationText);
}

// An AppVerName containing the name is used as given, and AppVersion is added to a name that does
// not already contain it. An empty AppVerName leaves the name alone, as does an AppVerName lacking
// the full name. {code:} parts are dropped, leaving "" when nothing is left, and {reg:} takes the
// text after "|".
INSTANTIATE_TEST_SUITE_P(
    Setup, ApplicationTexts,
    ::testing::Values(
        TitleCase{"NameInVersionName", {"AppName=My App", "AppVerName=My App 1.5"}, " - [My App 1.5]"},
        TitleCase{"VersionWithoutVerName", {"AppName=Tool", "AppVersion=2.0"}, " - [Tool 2.0]"},
        TitleCase{"EmptyVerNameWinsOverVersion", {"AppName=Tool", "AppVerName=", "AppVersion=2.0"}, " - [Tool]"},
        TitleCase{"LastWordOfName", {"AppName=The Editor", "AppVerName=Editor 3"}, " - [The Editor]"},
        TitleCase{"VersionInName", {"AppName=Tool 2 Pro", "AppVersion=2"}, " - [Tool 2 Pro]"},
        TitleCase{"CodeConstantDropsName", {"AppName={code:GetName}", "AppVersion=1.0"}, " - [1.0]"},
        TitleCase{"NothingKnown", {"AppName={code:GetName}"}, ""},
        TitleCase{"CustomMessageFirstLanguage", {"AppName={cm:AppTitle}", "AppVersion=1.0"}, " - [Demo Tool 1.0]"},
        TitleCase{"RegistryDefault", {"AppName={reg:HKLM\\Software\\X,Name|Reg Tool}"}, " - [Reg Tool]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 1 adds the path, 2 adds the application text and 3 adds both. Mode 7 and a script without
// lines give the bare title.
TEST(WindowTitle, EveryMode) {
  const ScriptState state = test::StateOf({"[Setup]", "AppName=My App", "AppVerName=My App 1.5"});
  const ConstantContext context = test::ContextOf(state);
  const std::string path = "/home/u/setup.exe";
  EXPECT_EQ(WindowTitle(0, path, state.Lines, context), "Tavrix v0.9.2");
  EXPECT_EQ(WindowTitle(1, path, state.Lines, context), "Tavrix v0.9.2 - /home/u/setup.exe");
  EXPECT_EQ(WindowTitle(2, path, state.Lines, context), "Tavrix v0.9.2 - [My App 1.5]");
  EXPECT_EQ(WindowTitle(3, path, state.Lines, context), "Tavrix v0.9.2 - /home/u/setup.exe - [My App 1.5]");
  EXPECT_EQ(WindowTitle(7, path, state.Lines, context), "Tavrix v0.9.2");
  EXPECT_EQ(WindowTitle(2, path, {}, context), "Tavrix v0.9.2");
}

// One case: lines after [Setup] and the sorted folder names expected.
struct FolderCase {
  const char* name;
  ScriptLines setup;
  std::vector<std::string> suggestions;
};

class FolderNames : public ::testing::TestWithParam<FolderCase> {};

// de has no Short message, so its expansion gives an empty text there.
TEST_P(FolderNames, Suggest) {
  ScriptLines lines = {"[Setup]"};
  lines.insert(lines.end(), GetParam().setup.begin(), GetParam().setup.end());
  lines.insert(lines.end(), {"[CustomMessages]", "en.Short=Demo", "ru.Short=Demo RU", "Plain=Direct", "Dots=.."});
  ScriptState state = test::StateOf(lines);
  state.LanguageNames = "en;ru;de;";
  EXPECT_EQ(LoadFolderNameSuggestions(state.Lines, test::ContextOf(state)), GetParam().suggestions);
}

// Duplicates are dropped, DefaultDirName gives its last folder, and ":" and "?" are removed. Each
// language gives its own name, so " Setup" comes from de and sorts first. Names of dots only are
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Setup, FolderNames,
    ::testing::Values(
        FolderCase{"SortedWithoutDuplicates",
                   {"AppName=My App", "AppVerName=My App 1.5", R"(DefaultDirName={pf}\My Company\My App\)"},
                   {"My App", "My App 1.5"}},
        FolderCase{"InvalidCharactersStripped", {"AppName=A: B?", "DefaultDirName={pf}\\x"}, {"A B", "x"}},
        FolderCase{"EveryLanguage", {"AppName={cm:Short} Setup"}, {" Setup", "Demo RU Setup", "Demo Setup"}},
        FolderCase{"DirectMessage", {"DefaultDirName={pf}\\{cm:Plain}"}, {"Direct"}},
        FolderCase{"RegistryDefault", {R"(DefaultDirName={reg:HKCU\X,Dir|C:\Apps\Fallback})"}, {"Fallback"}},
        FolderCase{"CodeAddsNothing", {"AppName={code:Name}", "DefaultDirName={code:Dir}"}, {}},
        FolderCase{"BareRegWithoutBraceAddsNothing", {"AppName=reg: x"}, {}},
        // Names of dots only would place the extraction beside or above the destination.
        FolderCase{"DotsOnlyAreNoFolderNames",
                   {"AppName=...", "AppVerName=.", "DefaultDirName={pf}\\.."}, {}},
        FolderCase{"DotsFromAMessage", {"DefaultDirName={pf}\\{cm:Dots}"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
