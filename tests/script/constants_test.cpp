/*
 * Checks the script text helpers, integer parsing, {cm:...} custom-message constants, the IniView
 * section lookup and {reg:...} registry constants, each against fixed input and expected output.
 * Custom-message cases build a ScriptState from a [CustomMessages] section with the fixture's
 * StateOf, set LanguageNames, and pass it through ContextOf before looking up or expanding.
 * Registry cases fill a ConstantContext directly. They either leave readRegistry unset, so only
 * defaults apply, or give it a lambda that records each root, subkey and value name it is asked
 * for.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "script/custom_message_constants.h"
#include "script/reg_constant.h"
#include "script/script_text.h"
#include "script_fixture.h"

namespace tavrix {
namespace {

TEST(ScriptText, SmallFunctions) {
  EXPECT_EQ(StripInvalidFileNameChars("a\"*/:<>?\\|b\tc"), "ab\tc");
  // A trailing backslash is ignored, so the last non-empty component comes back; a text with no
  // backslash is returned whole.
  EXPECT_EQ(LastPathComponent(R"({pf}\My Company\My App\)"), "My App");
  EXPECT_EQ(LastPathComponent(R"(My App\)"), "My App");
  EXPECT_EQ(LastPathComponent("Tool"), "Tool");
  // A doubled backslash collapses to one, a leading backslash is added and a trailing one dropped;
  // empty input stays empty.
  EXPECT_EQ(NormalizeSubkey(R"(Software\\A\)"), R"(\Software\A)");
  EXPECT_EQ(NormalizeSubkey(R"(\Software)"), R"(\Software)");
  EXPECT_EQ(NormalizeSubkey(""), "");
  // Both arguments are trimmed and joined by one blank; an empty first argument adds no leading
  // blank.
  EXPECT_EQ(JoinMessageArgs(" Setup ", " My App 1.0 "), "Setup My App 1.0");
  EXPECT_EQ(JoinMessageArgs("", "1.0"), "1.0");
  // The case below differs only in having no blank, yet gives false even though its word matches.
  EXPECT_TRUE(LastWordContained("The Tool", "Tool 2.0"));
  EXPECT_FALSE(LastWordContained("Tool", "Tool 2.0"));  // no blank in the first text
  // An empty item ends the list, so "en;;ru;" yields only "en" and the ru after the gap is lost.
  EXPECT_EQ(LanguageItems("en;ru;"), (std::vector<std::string>{"en", "ru"}));
  EXPECT_EQ(LanguageItems("en;;ru;"), (std::vector<std::string>{"en"}));
  // Matching ignores letter case and the replacement, though it contains the pattern, is not
  // searched again, so each of the two occurrences doubles exactly once.
  EXPECT_EQ(ReplaceAllNoCase("{APP}\\x;{app}", "{app}", "{app}{app}"), "{app}{app}\\x;{app}{app}");
  // Both %7b and %7D decode, so hex digits of either case are accepted.
  EXPECT_EQ(DecodeBraceEscapes("%7bapp%7D"), "{app}");
}

TEST(ScriptText, Integers) {
  // A $ or 0x prefix reads hexadecimal, and 16 hex digits wrap into the signed range, so
  // $FFFFFFFFFFFFFFFF is -1 while a 17th digit fails. Decimal must fit int64: INT64_MAX + 1 fails
  // but INT64_MIN parses. Empty text, a bare $, trailing letters and a leading blank all give
  // nullopt.
  const std::map<std::string, std::optional<std::int64_t>> cases = {
      {"1", 1}, {"$10", 16}, {"0x10", 16}, {"-1", -1}, {"$FFFFFFFFFFFFFFFF", -1},
      {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", INT64_MIN}, {"", std::nullopt}, {"$", std::nullopt},
      {"12a", std::nullopt}, {" 1", std::nullopt}, {"$10000000000000000", std::nullopt}};
  for (const auto& [text, number] : cases) EXPECT_EQ(ParseScriptInteger(text), number) << text;
}

struct CMCase {
  // whole is the matched constant text, name and args its parts; all three stay empty when the
  // text holds no constant.
  std::string text, whole, name, args;
};

TEST(CustomMessageConstants, Parse) {
  // The match starts at "{cm:" in any letter case and runs to its closing brace, or to the end of
  // the text when none follows. A nested brace in the arguments still spans the outer constant but
  // leaves args empty.
  const CMCase cases[] = {
      {"x {cm:NameAndVersion,My App,1.0} y", "{cm:NameAndVersion,My App,1.0}", "NameAndVersion", "My App,1.0"},
      {"{cm:Msg,{app}}", "{cm:Msg,{app}}", "Msg", ""},
      {"{CM:Plain}", "{CM:Plain}", "Plain", ""},
      {"{cm:Open,a", "{cm:Open,a", "Open", "a"},
      {"{cm:", "{cm:", "", ""},
      {"no constant", "", "", ""},
  };
  for (const auto& c : cases) {
    const TCMRec cm = ParseCMConstant(c.text);
    EXPECT_EQ(cm.whole, c.whole) << c.text;
    EXPECT_EQ(cm.name, c.name) << c.text;
    EXPECT_EQ(cm.args, c.args) << c.text;
  }
}

ScriptState MessagesState(const std::string& languageNames) {
  // Mixes an unprefixed key, a key in both en and de, one only in de and an empty en value; the
  // caller's language list decides which prefixes count.
  ScriptState state = test::StateOf({"[CustomMessages]", "Direct=Straight", "en.Name=English name",
                                     "de.Name=Deutscher Name", "de.Only=Nur deutsch", "en.Empty="});
  state.LanguageNames = languageNames;
  return state;
}

TEST(CustomMessageConstants, Lookup) {
  // With two languages and none selected, a prefixed key cannot be resolved and yields empty,
  // while an unprefixed key is found regardless.
  ScriptState two = MessagesState("en;de;");
  ConstantContext context = test::ContextOf(two);
  EXPECT_EQ(LookupCustomMessage(context, "Direct"), "Straight");
  EXPECT_EQ(LookupCustomMessage(context, "Name"), "");  // two languages, none chosen
  context.selectedLanguage = "de";
  EXPECT_EQ(LookupCustomMessage(context, "Name"), "Deutscher Name");

  // A single listed language is used without being selected.
  ScriptState one = MessagesState("en;");
  EXPECT_EQ(LookupCustomMessage(test::ContextOf(one), "Name"), "English name");
}

// A long section is looked up through its index, a short one in order: the same rules
// either way (no letter case, the first of a repeated key wins, a bare key exists).
TEST(IniViewLookup, LongAndShortSectionsAgree) {
  // 3 and 40 messages give a short and a long section, so the same cases run through both lookup
  // paths.
  for (int messages : {3, 40}) {
    std::vector<std::string> lines = {"[CustomMessages]"};
    for (int n = 0; n < messages; ++n) lines.push_back("Msg" + std::to_string(n) + "=v" + std::to_string(n));
    // msg2=later repeats Msg2, so v2 must still win; Bare has no '='; Msg1 in [Other] must not be
    // returned for [CustomMessages].
    lines.insert(lines.end(), {"msg2=later", "Bare", "[Other]", "Msg1=other"});
    const IniView view(lines);
    const std::string last = "MSG" + std::to_string(messages - 1);
    // The number one past the last message must be missing, which checks the upper end of the
    // numbered keys.
    const struct {
      std::string key;
      std::optional<std::string> value;
    } cases[] = {{"MSG2", "v2"}, {"msg1", "v1"}, {last, "v" + std::to_string(messages - 1)}, {"bare", ""},
                 {"Missing", std::nullopt}, {"Msg" + std::to_string(messages), std::nullopt}};
    // The section name is passed in mixed case as well.
    for (const auto& c : cases) EXPECT_EQ(view.Find("customMESSAGES", c.key), c.value) << messages << " " << c.key;
  }
}

TEST(CustomMessageConstants, FirstFoundAndAllLanguages) {
  ScriptState state = MessagesState("en;de;");
  const ConstantContext context = test::ContextOf(state);
  // The arguments are trimmed and follow the found message after one blank.
  EXPECT_EQ(ExpandCMFirstFound("{cm:Direct, 1.0 }", context), "Straight 1.0");
  // Languages are tried in list order, so en supplies Name and de, the only holder, supplies Only.
  EXPECT_EQ(ExpandCMFirstFound("{cm:Name}", context), "English name");
  EXPECT_EQ(ExpandCMFirstFound("{cm:Only}", context), "Nur deutsch");
  EXPECT_EQ(ExpandCMFirstFound("{cm:Missing,My App}", context), "My App");  // arguments alone
  // With no languages listed, even the arguments are dropped.
  ScriptState none = MessagesState("");
  EXPECT_EQ(ExpandCMFirstFound("{cm:Missing,My App}", test::ContextOf(none)), "");

  std::vector<std::string> added;
  auto add = [&added](const std::string& text) { added.push_back(text); };
  // One text per listed language is passed to add in list order: en lacks Only and contributes
  // just " Setup". The unprefixed Direct below yields a single entry, not one per language.
  ExpandCMAllLanguages("{cm:Only} Setup", context, add);
  EXPECT_EQ(added, (std::vector<std::string>{" Setup", "Nur deutsch Setup"}));
  added.clear();
  ExpandCMAllLanguages("{cm:Direct}", context, add);
  EXPECT_EQ(added, (std::vector<std::string>{"Straight"}));
}

struct RegCase {
  const char* text;
  const char* expected;
};

TEST(RegConstant, DefaultsWithoutRegistry) {
  ConstantContext context;  // the host's registry: none on Linux
  // Without a reader each constant takes its default after '|', or nothing when there is none. A
  // brace inside the key or value name, or a missing comma, leaves the constant as written. %7B
  // and %7D are decoded first, an unterminated constant takes its default to the end of the text,
  // and a bare "{reg:" stays.
  const RegCase cases[] = {
      {R"({reg:HKLM\Software\X,Path|C:\Default})", R"(C:\Default)"},
      {R"(a {reg:HKLM\Software\X,Path} b)", "a  b"},
      {R"({reg:HKLM\Software\{app},Path|d})", R"({reg:HKLM\Software\{app},Path|d})"},  // nested: unchanged
      {R"({reg:HKLM\Software\X,{app}|d})", R"({reg:HKLM\Software\X,{app}|d})"},
      {R"({reg:HKLM\Software\X,Path|{app}})", ""},          // a default with a brace is empty
      {R"({reg:HKLM\Software\X})", R"({reg:HKLM\Software\X})"},  // no comma
      {R"(%7Breg:HKCU\X,V|d%7D)", "d"},
      {R"({{x} {reg:HKCU\X,V|d})", "{{x} d"},  // a doubled brace before the constant stays
      {R"({reg:HKCU\X,V|d)", "d"},              // unterminated: default to the end
      {"{reg:,|}", ""},
      {"{reg:", "{reg:"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandRegConstant(c.text, context), c.expected) << c.text;
}

TEST(RegConstant, ReadsRootSubkeyAndValue) {
  std::vector<std::string> asked;
  ConstantContext context;
  // The reader answers only for the value name Path, so Other falls back to its default.
  context.readRegistry = [&asked](const std::string& root, const std::string& subkey, const std::string& name) {
    asked.push_back(root + "|" + subkey + "|" + name);
    return name == "Path" ? std::optional<std::string>("D:\\Stored") : std::nullopt;
  };
  EXPECT_EQ(ExpandRegConstant(R"({reg:HKLM64\Software\X\,Path|C:\Default})", context), R"(D:\Stored)");
  EXPECT_EQ(ExpandRegConstant(R"({reg:HKA\Software\X,Other|dflt})", context), "dflt");
  // The root reaches the reader as its full name, with HKLM64 read as HKEY_LOCAL_MACHINE and HKA
  // as HKEY_CURRENT_USER. The subkey is normalized, losing its trailing backslash and gaining a
  // leading one.
  EXPECT_EQ(asked, (std::vector<std::string>{R"(HKEY_LOCAL_MACHINE|\Software\X|Path)",
                                             R"(HKEY_CURRENT_USER|\Software\X|Other)"}));
  // Letter case and a 32 suffix do not stop the mapping, but HKA on its own maps to empty.
  EXPECT_EQ(RegistryRootName("hkcr32"), "HKEY_CLASSES_ROOT");
  EXPECT_EQ(RegistryRootName("HKU"), "HKEY_USERS");
  EXPECT_EQ(RegistryRootName("HKCC"), "HKEY_CURRENT_CONFIG");
  EXPECT_EQ(RegistryRootName("HKA"), "");
}

}  // namespace
}  // namespace tavrix
