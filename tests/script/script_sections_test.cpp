/*
 * Tests the helpers that read an Inno-style script's lines. ParamValue takes one "Name: value"
 * parameter from an entry line. FindSection locates a header, SectionEntries and
 * SectionEntriesWhere walk the entries of one occurrence of a section through a callback that may
 * stop, and SectionHasEntries asks whether any entry exists. ReadSetupValue and SetupValueExists
 * follow INI-like rules within [Setup], and the ASCII text helpers are checked at the end.
 */
#include "script/script_sections.h"

#include <gtest/gtest.h>

#include "core/ascii_text.h"

namespace tavrix {
namespace {

// One ParamValue case: an entry line, the parameter name including its colon, and the expected
// value.
struct ParamCase {
  const char* name;
  std::string line;
  std::string param;
  std::string value;
};

class ParamValueCases : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamValueCases, Value) {
  EXPECT_EQ(ParamValue(GetParam().line, GetParam().param), GetParam().value);
}

// The name is matched in any ASCII case anywhere in the line, so "Name:" also matches inside
// "DestName:", and the first match wins. A value ends at "; " even within quotes, while a bare ";"
// inside quotes is kept. Surrounding quotes are dropped but doubled quotes are kept as written,
// and blanks and tabs are trimmed. A missing parameter gives "".
INSTANTIATE_TEST_SUITE_P(
    Lines, ParamValueCases,
    ::testing::Values(
        ParamCase{"QuotedDestDirBetweenOthers",
                  R"(Source: "{app}\MyProg.exe"; DestDir: "{app}"; Flags: ignoreversion)", "DestDir:", "{app}"},
        ParamCase{"NameBeforeMessagesFile", R"(Name: "english"; MessagesFile: "embedded\English.isl")",
                  "Name:", "english"},
        ParamCase{"TrailingSemicolonWithoutBlank",
                  R"(Root: HKLM; Subkey: "Software\My Company";)", "Subkey:", R"(Software\My Company)"},
        ParamCase{"BareSemicolonInsideQuotes", R"(ValueData: "ab;cd")", "ValueData:", "ab;cd"},
        ParamCase{"SemicolonBlankInsideQuotesEndsValue", R"(ValueData: "a; b"; Flags: x)", "ValueData:", "a"},
        ParamCase{"NameMatchesInsideDestName", R"(DestName: "x")", "Name:", "x"},
        ParamCase{"FirstOccurrenceWins", R"(Source: "a"; DestName: "b"; Name: "c")", "Name:", "b"},
        ParamCase{"AnyLetterCase", R"(source: "a.txt"; DESTDIR: "{app}")", "DestDir:", "{app}"},
        ParamCase{"Missing", R"(Source: "a.txt")", "DestDir:", ""},
        ParamCase{"UnquotedLastValue", "Root: HKCU; ValueType: string", "ValueType:", "string"},
        ParamCase{"DoubledQuotesKept", R"(ValueData: "say ""hi""")", "ValueData:", R"(say ""hi"")"},
        ParamCase{"OnlyOpeningQuote", "Flags: \"x", "Flags:", "x"},
        ParamCase{"TabsAndBlanksTrimmed", "Flags: \t ignoreversion \t", "Flags:", "ignoreversion"},
        ParamCase{"NonAsciiNotFolded", "N\xC3\x84ME: 1", "n\xC3\xA4me:", ""},
        ParamCase{"EmptyValue", "Source: ; DestDir: x", "Source:", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Indices used below: [Setup] is 2, the first [Files] is 5, [REGISTRY] is 11, the second [Files]
// is 13, [Languages] is 15, and [INI] is the last line, 18.
const ScriptLines kScript = {
    ";InnoSetupVersion=5.5.0 (Unicode)",
    "",
    "[Setup]",
    "AppName=My Program",
    "",
    "[Files]",
    R"(Source: "{app}\a.exe"; DestDir: "{app}")",
    "; a comment between entries",
    R"(Source: "{app}\b.txt"; DestDir: "{app}")",
    "",
    R"(Source: "{app}\after-blank.txt"; DestDir: "{app}")",
    "[REGISTRY]",
    R"(Root: HKLM; Subkey: "Software\A")",
    "[Files]",
    R"(Source: "{app}\second-section.txt")",
    "[Languages]",
    R"(Name: "english"; MessagesFile: "embedded\English.isl")",
    R"(Name: "german"; MessagesFile: "embedded\German.isl")",
    "[INI]",
};

// Collects the indices of every line handed to the action; returning true lets the walk go on.
std::vector<std::size_t> Entries(const ScriptLines& lines, std::string_view header,
                                 std::string_view key, Occurrence which = Occurrence::First) {
  std::vector<std::size_t> found;
  SectionEntries(lines, header, key, which, [&](std::size_t i, const std::string&) {
    found.push_back(i);
    return true;
  });
  return found;
}

// The header is matched in any case; Last picks the later [Files] at 13, and a missing header or
// an empty script gives no result.
TEST(FindSection, AnyCaseFirstOrLast) {
  EXPECT_EQ(FindSection(kScript, "[registry]"), 11u);
  EXPECT_EQ(FindSection(kScript, "[files]"), 5u);
  EXPECT_EQ(FindSection(kScript, "[files]", Occurrence::Last), 13u);
  EXPECT_FALSE(FindSection(kScript, "[code]"));
  EXPECT_FALSE(FindSection({}, "[files]", Occurrence::Last));
}

TEST(FindSection, CommentMentioningTheHeaderCounts) {
  ScriptLines lines = {"; see [Registry] below", "Root: HKCU; Subkey: x", "[Registry]"};
  EXPECT_EQ(FindSection(lines, "[registry]"), 0u);
  EXPECT_EQ(Entries(lines, "[registry]", "Root:"), (std::vector<std::size_t>{1}));
}

// Only a semicolon in the very first column makes a comment; an empty line is not one.
TEST(IsCommentLine, OnlyAFirstSemicolon) {
  EXPECT_TRUE(IsCommentLine("; note"));
  EXPECT_TRUE(IsCommentLine(";"));
  EXPECT_FALSE(IsCommentLine("  ; indented"));
  EXPECT_FALSE(IsCommentLine(""));
}

TEST(SectionEntries, CommentsPassedBlankLineEnds) {
  EXPECT_EQ(Entries(kScript, "[files]", "Source:"), (std::vector<std::size_t>{6, 8}));
}

// Only the chosen occurrence is walked: the later [Files] gives 14, and [Languages] gives 16 and
// 17 before [INI] ends it.
TEST(SectionEntries, OnlyTheChosenSectionIsRead) {
  EXPECT_EQ(Entries(kScript, "[files]", "Source:", Occurrence::Last), (std::vector<std::size_t>{14}));
  EXPECT_EQ(Entries(kScript, "[languages]", "Name:", Occurrence::Last), (std::vector<std::size_t>{16, 17}));
}

TEST(SectionEntries, OtherShapeOrNextHeaderEnds) {
  ScriptLines lines = {"[Registry]", "Root: HKCU; Subkey: a", "Subkey: no root", "Root: HKCU; Subkey: b"};
  EXPECT_EQ(Entries(lines, "[registry]", "Root:"), (std::vector<std::size_t>{1}));
  // "[REGISTRY]" is followed by the [Files] header: one entry, then the header ends it.
  EXPECT_EQ(Entries(kScript, "[registry]", "Root:"), (std::vector<std::size_t>{12}));
}

// An action that returns false stops the walk after one call. In the predicate form, ";x" is
// passed over without ending the walk, and [Code] ends it.
TEST(SectionEntries, ActionCanStopAndPredicateVariant) {
  int calls = 0;
  SectionEntries(kScript, "[languages]", "Name:", Occurrence::Last, [&](std::size_t, const std::string&) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 1);
  ScriptLines messages = {"[CustomMessages]", "english.Hello=Hi", ";x", "german.Hello=Hallo", "[Code]"};
  std::vector<std::string> seen;
  SectionEntriesWhere(
      messages, "[custommessages]", Occurrence::Last,
      [](const std::string& line) { return line.find('=') != std::string::npos; },
      [&](std::size_t, const std::string& line) {
        seen.push_back(line);
        return true;
      });
  EXPECT_EQ(seen, (std::vector<std::string>{"english.Hello=Hi", "german.Hello=Hallo"}));
}

// A header on the last line has nothing after it, and a missing header gives false.
TEST(SectionHasEntries, HeaderOnLastLineOrMissingHasNone) {
  EXPECT_FALSE(SectionHasEntries(kScript, "[ini]", "Filename:"));
  EXPECT_FALSE(SectionHasEntries(kScript, "[code]", "Filename:"));
  EXPECT_TRUE(SectionHasEntries(kScript, "[registry]", "Root:"));
}

// Only lines inside [Setup] sections count, in any case and across repeated headers. Keys are
// matched without case, names and values are trimmed, and the first definition wins. Quotes in a
// value are kept, and a key with an empty value or no "=" still exists.
TEST(SetupValues, IniRules) {
  ScriptLines lines = {"AppName=outside any section", "[Setup]", "  AppName  =  My Program  ",
                       "appname=second", "; DefaultDirName=commented", "AppVersion=",
                       "DefaultDirName=\"{pf}\\My\"", "NoValue", "[setup]", "AppVerName=continued",
                       "[Files]", "AppPublisher=in files"};
  EXPECT_EQ(ReadSetupValue(lines, "APPNAME"), "My Program");
  EXPECT_EQ(ReadSetupValue(lines, "DefaultDirName"), "\"{pf}\\My\"");
  EXPECT_EQ(ReadSetupValue(lines, "AppVerName"), "continued");
  EXPECT_EQ(ReadSetupValue(lines, "AppPublisher"), "");
  EXPECT_TRUE(SetupValueExists(lines, "AppVersion"));
  EXPECT_TRUE(SetupValueExists(lines, "NoValue"));
  EXPECT_FALSE(SetupValueExists(lines, "AppPublisher"));
}

// Only A–Z are lowered. SplitLines accepts CRLF, LF and CR, makes no empty line after a final line
// end, and keeps blank lines between others.
TEST(AsciiText, LowerCasesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLower("AbZ\xC3\x84[@]"), "abz\xC3\x84[@]");
  EXPECT_TRUE(ContainsNoCase("X (UNICODE)", "(unicode)"));
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace tavrix
