// The script's types, components and tasks, and the files each component installs.
#include <gtest/gtest.h>

#include "script/setup_components.h"

namespace tavrix {
namespace {

// The script mixes a negated component, an "and not" expression, a commented-out entry and entries
// without Components, so each way a file can be left out of a component is tried.
TEST(SetupComponents, EntriesAndTheFilesOfEachComponent) {
  const ScriptLines script = {
      "[Types]",
      "Name: \"full\"; Description: \"Full installation\"",
      "Name: \"custom\"; Description: \"Custom\"; Flags: iscustom",
      "",
      "[Components]",
      "Name: \"main\"; Description: \"Main files\"; Types: full custom; Flags: fixed",
      "Name: \"help\"; Description: \"Help\"; Types: full",
      "Name: \"help\\de\"; Description: \"German help\"; Types: full",
      "",
      "[Tasks]",
      "Name: \"icon\"; Description: \"Desktop icon\"; Components: main",
      "",
      "[Files]",
      "Source: \"{app}\\app.exe\"; DestDir: \"{app}\"; Components: main",
      "; Source: \"{app}\\old.exe\"; Components: main",
      "Source: \"{app}\\help.chm\"; DestDir: \"{app}\"; Components: help or main",
      "Source: \"{app}\\de.chm\"; DestDir: \"{app}\"; Components: help\\de and not main",
      "Source: \"{app}\\always.txt\"; DestDir: \"{app}\"",
      "Source: \"{app}\\custom.txt\"; DestDir: \"{app}\"; Components: !help",
  };
  const SetupComponents c = ReadSetupComponents(script);
  // Types, components and tasks keep the order of the script, so index 0 is the first entry read.
  ASSERT_EQ(c.types.size(), 2u);
  EXPECT_EQ(c.types[1].name, "custom");
  EXPECT_EQ(c.types[0].description, "Full installation");
  ASSERT_EQ(c.components.size(), 3u);
  EXPECT_EQ(c.components[0].types, (std::vector<std::string>{"full", "custom"}));
  // A file belongs to each component its expression asks for, never to a negated one.
  EXPECT_EQ(c.components[0].files, (std::vector<std::string>{"{app}\\app.exe", "{app}\\help.chm"}));
  // help gets only help.chm: de.chm, which belongs to help\de, is not counted under help, and
  // custom.txt with "!help" lands in no component.
  EXPECT_EQ(c.components[1].files, (std::vector<std::string>{"{app}\\help.chm"}));
  EXPECT_EQ(c.components[2].files, (std::vector<std::string>{"{app}\\de.chm"}));
  ASSERT_EQ(c.tasks.size(), 1u);
  EXPECT_EQ(c.tasks[0].components, (std::vector<std::string>{"main"}));
}

TEST(SetupComponents, ScriptWithoutTheSectionsGivesNothing) {
  // The [Files] entry names main, yet without a [Components] section no component is made for it.
  const SetupComponents c = ReadSetupComponents({"[Setup]", "AppName=x", "[Files]", "Source: \"{app}\\a\"; Components: main"});
  EXPECT_TRUE(c.types.empty());
  EXPECT_TRUE(c.components.empty());
  EXPECT_TRUE(c.tasks.empty());
}

// Setup shows the entries of its language, with the language's messages and their
// arguments in place of %1, %2.
TEST(SetupComponents, TextsAndEntriesOfOneLanguage) {
  const ScriptLines script = {
      "[Components]",
      "Name: \"main\"; Description: \"{cm:MainFiles,My App,2}\"",
      "Name: \"help\"; Description: \"{cm:Help} (100%)\"; Languages: de",
      "Name: \"extra\"; Description: \"{cm:Missing} and {cm:Help}\"",
      "[Files]",
      "Source: \"{app}\\de.chm\"; Components: main; Languages: de",
      "Source: \"{app}\\app.exe\"; Components: main",
  };
  // The "en." and "de." prefixes mark a message for one language, while the unprefixed Help stands
  // for every language.
  IniView messages(std::vector<std::string>{"[CustomMessages]", "en.MainFiles=Files of %1, version %2",
                                            "de.MainFiles=Dateien von %1", "Help=Help for all"});
  ConstantContext context;
  // The context holds only a pointer, so messages must stay alive for as long as the context is
  // used.
  context.customMessages = &messages;
  context.languageNames = "en;de;";
  const struct {
    const char* language;
    std::vector<std::string> descriptions;
    std::vector<std::string> mainFiles;
  } cases[] = {
      {"en", {"Files of My App, version 2", "{cm:Missing} and Help for all"}, {"{app}\\app.exe"}},
      {"de", {"Dateien von My App", "Help for all (100%)", "{cm:Missing} and Help for all"},
       {"{app}\\de.chm", "{app}\\app.exe"}},
  };
  for (const auto& c : cases) {
    // Reading with a language drops entries limited to another one: for "en", help and de.chm
    // vanish, leaving two descriptions and one main file.
    SetupComponents components = ReadSetupComponents(script, c.language);
    // Resolving runs after reading, and only on the entries that reading kept.
    ResolveChoiceTexts(components, context, c.language);
    std::vector<std::string> descriptions;
    for (const SetupChoice& choice : components.components) descriptions.push_back(choice.description);
    // For "de", the argument 2 is dropped because its text has no %2, "(100%)" stays as written,
    // and the unknown {cm:Missing} is kept as written.
    EXPECT_EQ(descriptions, c.descriptions) << c.language;
    // Asserting first keeps components[0] from being read out of range.
    ASSERT_FALSE(components.components.empty());
    EXPECT_EQ(components.components[0].files, c.mainFiles) << c.language;
  }
}

}  // namespace
}  // namespace tavrix
