// Every unpacker command line the program runs, as one table of shapes.
#include <gtest/gtest.h>

#include <functional>

#include "unpacker/command_lines.h"

namespace tavrix {
namespace {

using Line = std::optional<std::string>;

// Reduces an optional EntryCommand to its command line, so the commands that also return a list
// file and an entry path can sit in the same table of optional strings as the rest; a refused
// command stays empty and then fails its comparison.
std::optional<std::string> LineOf(const std::optional<EntryCommand>& command) {
  if (!command) return std::nullopt;
  return command->line;
}

// Fixes the unpacker "u", the installer "/in/s.exe", the output folder "/out/" and the list file
// "/w/FilesList.txt", so a case varies only embedding, password use and the password. In the table
// "-m" follows embedded, "-b" follows passwordEnabled, and "-p" appears only when the password is
// enabled and not empty (ExtractAll passes "x" with the password off and gets no "-p").
ExtractionCommandInput Extraction(bool embedded, bool passwordEnabled, std::string password) {
  return {"u", "/in/s.exe", "/out/", "/w/FilesList.txt", embedded, passwordEnabled, std::move(password)};
}

// Each case is compared with its exact text, so the switch order counts, and it differs between
// commands: "-t" leads the integrity test but follows "-a" in the encrypted test. The braced
// options of ExtractionCommand add, in the cases shown, the @ list file, the -c{app} filter and
// the -l switch. The Instance case shows "TTO/" appended to the given folder.
TEST(CommandLines, Shapes) {
  // Most cases share this installer; Details uses "/s/a b.exe" instead to show that a space stays
  // inside the quotes.
  const std::string I = "/in/s.exe";
  struct Case {
    const char* name;
    // Optional, so a builder that refuses its input yields an empty line here and the case fails
    // by name instead of throwing.
    Line line;
    const char* expected;
  } cases[] = {
      {"Details", DetailsCommand("u", "/s/a b.exe", false), R"(u "/s/a b.exe")"},
      {"DetailsEmbedded", DetailsCommand("u", I, true), R"(u -m "/in/s.exe")"},
      {"Listing", ListingCommand("u", I, false), R"(u -v -a "/in/s.exe")"},
      {"ListingEmbedded", ListingCommand("u", I, true), R"(u -v -m -a "/in/s.exe")"},
      {"Script", ScriptCommand("u", I, "/w/"), R"(u -x -m -a -y -d"/w/" "/in/s.exe" install_script.iss)"},
      {"EmbeddedFiles", EmbeddedFilesCommand("u", I, "/w/LSL/", "/w/LSList.txt"),
       R"(u -x -m -a -y -d"/w/LSL/" "/in/s.exe" -c"embedded\" @"/w/LSList.txt")"},
      {"CompiledCode", CompiledCodeCommand("u", I, "/w/"),
       R"(u -x -m -a -y -d"/w/" "/in/s.exe" -cembedded CompiledCode.bin)"},
      {"ExtractAll", ExtractionCommand(Extraction(false, false, "x"), {false, false}),
       R"(u -x -a -y -d"/out/" "/in/s.exe")"},
      {"ExtractApp", ExtractionCommand(Extraction(false, false, ""), {false, true}),
       R"(u -x -a -y -d"/out/" -c{app} "/in/s.exe")"},
      {"ExtractListAppEmbedded", ExtractionCommand(Extraction(true, false, ""), {true, true}),
       R"(u -x -m -a -y -d"/out/" -c{app} "/in/s.exe" @"/w/FilesList.txt")"},
      {"ExtractNoPassword", ExtractionCommand(Extraction(false, true, ""), {false, false}),
       R"(u -x -a -y -b -d"/out/" "/in/s.exe")"},
      {"ExtractPassword", ExtractionCommand(Extraction(false, true, "s e;c"), {true, false}),
       R"(u -x -a -p"s e;c" -y -b -d"/out/" "/in/s.exe" @"/w/FilesList.txt")"},
      {"ExtractSelected", ExtractionCommand(Extraction(false, false, ""), {true, false, true}),
       R"(u -x -l -a -y -d"/out/" "/in/s.exe" @"/w/FilesList.txt")"},
      {"IntegrityTest", IntegrityTestCommand("u", I, false, ""), R"(u -t -a -b "/in/s.exe")"},
      {"IntegrityTestPassword", IntegrityTestCommand("u", I, true, "pw"), R"(u -t -a -p"pw" -b "/in/s.exe")"},
      {"EncryptedList", EncryptedListCommand("u", I, true), R"(u -k -m -a "/in/s.exe")"},
      {"EncryptedTest", LineOf(EncryptedTestCommand("u", I, "/w/", "{app}\\", "{app}\\a.dll", true, "/w/E.txt")),
       R"(u -x -l -m -a -t -b -d"/w/" "/in/s.exe" -c"{app}\" "{app}\a.dll")"},
      {"BundledList", BundledListExtractCommand("u", I, "/w/B/", "/w/BndList.txt", true, true),
       R"(u -x -l -m -a -y -b -d"/w/B/" "/in/s.exe" @"/w/BndList.txt")"},
      {"BundledEntry",
       LineOf(BundledEntryExtractCommand("u", I, "/t/", "{app}\\", "{app}\\i.exe", false, true, "pw", "/w/E.txt")),
       R"(u -x -l -a -p"pw" -y -b -d"/t/" "/in/s.exe" -c"{app}\" "{app}\i.exe")"},
      {"Fetch", LineOf(FetchCommand("u", I, "/w/Copies/", "{app}\\setup.exe", true, true, "pw", "/w/E.txt")),
       R"(u -x -l -m -a -p"pw" -y -b -d"/w/Copies/" "/in/s.exe" "{app}\setup.exe")"},
      {"FetchPasswordOff", LineOf(FetchCommand("u", I, "/w/Copies/", "{app}\\a", false, false, "x", "/w/E.txt")),
       R"(u -x -l -a -y -d"/w/Copies/" "/in/s.exe" "{app}\a")"},
      {"Instance", InstanceExtractCommand("u", I, "/t/01.02.26-03.04.05/", "{app}\\", "/w/TTOList.txt", false, false, ""),
       R"(u -x -l -a -y -d"/t/01.02.26-03.04.05/TTO/" "/in/s.exe" -c"{app}\" @"/w/TTOList.txt")"},
      {"Drop", DropExtractCommand("u", I, "/w/DNDrop/", "/w/DropFilesList.txt", true, true, "pw"),
       R"(u -x -l -m -a -p"pw" -y -b -d"/w/DNDrop/" "/in/s.exe" @"/w/DropFilesList.txt")"},
  };
  // An empty optional never equals a string, so any refused line fails with its case name.
  for (const auto& c : cases) EXPECT_EQ(c.line, std::string(c.expected)) << c.name;
}

// A double quote in any quoted value would end it and hand the rest to the unpacker.
TEST(CommandLines, ADoubleQuoteInAnyValueRefusesTheLine) {
  // A double quote followed by a "-d" switch: quoted unchanged, it would close the value and add a
  // second output folder.
  const std::string odd = "/s/a\" -d\"/elsewhere";
  // Each lambda puts the value into a different quoted place (installer, folder, list file,
  // password, entry path) and is true only when the builder returns no line.
  const std::function<bool()> refused[] = {
      [&] { return !DetailsCommand("u", odd, false); },
      [&] { return !ListingCommand("u", odd, true); },
      [&] { return !ScriptCommand("u", "/s.exe", odd); },
      [&] { return !EmbeddedFilesCommand("u", "/s.exe", "/w/", odd); },
      [&] { return !ExtractionCommand(Extraction(false, true, odd), {}); },
      [&] { return !EncryptedTestCommand("u", "/s.exe", "/w/", "{app}\\", "{app}\\" + odd, false, "/w/E"); },
      [&] { return !BundledEntryExtractCommand("u", "/s.exe", "/t/", "{app}\\", "{app}\\i", false, true, odd, "/w/E"); },
      [&] { return !FetchCommand("u", "/s.exe", "/w/C/", "{app}\\" + odd, false, false, "", "/w/E"); },
      [&] { return !DropExtractCommand("u", odd, "/w/D/", "/w/l", false, false, ""); },
      [&] { return !IntegrityTestCommand("u", "/s.exe", true, odd); },
  };
  // The index names the builder whose refusal failed.
  for (std::size_t i = 0; i < std::size(refused); ++i) EXPECT_TRUE(refused[i]()) << i;
  // A password that is not used is not passed, so it cannot spoil the line.
  EXPECT_TRUE(ExtractionCommand(Extraction(false, false, odd), {}));
}

// A top-level entry whose name begins with "-" or "@" would be read as a switch or a list
// file: it goes through its own list file instead.
TEST(CommandLines, ANameThatLooksLikeASwitchGoesThroughAListFile) {
  // Leading "-" or "@" only; the unpacker would read such a bare name as a switch or as a list
  // file.
  for (const std::string name : {"-d..", "@list.txt", "-y"}) {
    const auto fetch = FetchCommand("u", "/in/s.exe", "/w/Copies/", name, false, false, "", "/w/EntryList.txt");
    ASSERT_TRUE(fetch) << name;
    // The name is absent from the line, which ends with the list file instead.
    EXPECT_EQ(fetch->line, R"(u -x -l -a -y -d"/w/Copies/" "/in/s.exe" @"/w/EntryList.txt")") << name;
    // The list file and the entry name it has to hold are returned beside the line.
    EXPECT_EQ(fetch->listFile, "/w/EntryList.txt");
    EXPECT_EQ(fetch->entryPath, name);
    // With an empty filter the "-c" value is an empty pair of quotes, and the entry still goes
    // through the list file.
    const auto test = EncryptedTestCommand("u", "/in/s.exe", "/w/", "", name, false, "/w/EntryList.txt");
    EXPECT_EQ(LineOf(test), R"(u -x -l -a -t -b -d"/w/" "/in/s.exe" -c"" @"/w/EntryList.txt")") << name;
    const auto bundled = BundledEntryExtractCommand("u", "/in/s.exe", "/t/", "", name, false, false, "", "/w/E");
    EXPECT_EQ(LineOf(bundled), R"(u -x -l -a -y -d"/t/" "/in/s.exe" -c"" @"/w/E")") << name;
  }
  // A "-" inside a name is harmless: the name stays on the line and no list file is named.
  const auto plain = FetchCommand("u", "/in/s.exe", "/w/C/", "a-b", false, false, "", "/w/E");
  EXPECT_TRUE(plain && plain->listFile.empty());
}

}  // namespace
}  // namespace tavrix
