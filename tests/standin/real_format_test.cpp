// Real-format installers written here for what the corpus lacks: data in slices, zlib
// and bzip2, encrypted files, an ANSI installer with a Cyrillic code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace {

std::string Big(char seed, std::size_t size = 20000) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += std::string(1, seed) + std::to_string(i * 31 % 977) + "\n";
  return s;
}

const std::vector<RealFormatFile> kFiles = {{"{app}\\readme.txt", Big('r')}, {"{app}\\bin\\tool.dll", Big('t')}};

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

// Small files are decoded in place; megabytes of them are decoded ahead on a thread of
// its own, which must tell the slices in the same order and name the missing one alike.
TEST(RealFormat, SlicesAreReadInTurnAndAMissingOneIsNamed) {
  for (const std::size_t size : {std::size_t{20000}, std::size_t{1500000}}) {
    SCOPED_TRACE(size);
    const std::vector<RealFormatFile> files = {{"{app}\\readme.txt", Big('r', size)},
                                               {"{app}\\bin\\tool.dll", Big('t', size)}};
    TempFolder work;
    RealFormatOptions options;
    options.slices = 3;  // the one chunk spans all three
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
    ASSERT_TRUE(std::filesystem::exists(work.Dir() / "setup-3.bin"));

    const auto details = RunStandIn(Quoted(setup));
    EXPECT_NE(details.output.find("; Version detected: 6100 (Unicode)\n"), std::string::npos) << details.output;
    EXPECT_NE(details.output.find("Compression used: zlib\n"), std::string::npos);
    EXPECT_NE(details.output.find(" ; Disk slices: 3\n"), std::string::npos) << details.output;

    const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\"" + Quoted(setup));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::size_t at = 0;
    for (const char* slice : {"setup-1.bin", "setup-2.bin", "setup-3.bin"}) {
      const std::string line = "Reading slice " + (work.Dir() / slice).string() + "\n";
      at = run.output.find(line, at);
      ASSERT_NE(at, std::string::npos) << "not once, in order: " << line << run.output;
      EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << run.output;
    }
    EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/readme.txt"), files[0].bytes);
    EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/bin/tool.dll"), files[1].bytes);

    std::filesystem::remove(work.Dir() / "setup-2.bin");
    const auto missing = RunStandIn(" -x -y -b -d\"" + work.Path() + "again\"" + Quoted(setup));
    EXPECT_NE(missing.output.find("Could not find a necessary file: \"" + (work.Dir() / "setup-2.bin").string()),
              std::string::npos) << missing.output;
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(work.Dir() / "again/{app}/readme.txt"));
  }
}

// Setup headers that fail their checksums make a damaged copy: the version is named and the
// installer's own words for damage follow, never the words for a foreign or modified file.
TEST(RealFormat, HeadersThatFailTheirChecksumsAreADamagedCopy) {
  // After the 64-byte version text: the block's CRC, size and flag (9 bytes), then its
  // chunks, each led by its CRC. (A first slice whose size fails its CRC is not found as one.)
  for (const std::size_t offset : {std::size_t{64 + 9 + 4 + 10}, std::size_t{64 + 9 + 4 + 200}}) {
    SCOPED_TRACE(offset);
    TempFolder work;
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), kFiles, {});
    std::string bytes = ReadFile(setup);
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5A);
    WriteFile(setup, bytes);
    const auto run = RunStandIn(" -v" + Quoted(setup));
    EXPECT_EQ(run.output,
              "; Version detected: 6100 (Unicode)\n"
              "Critical error: The setup files are corrupted. Please obtain a new copy of the program.\n");
    EXPECT_NE(run.exitCode, 0);
  }
}

TEST(RealFormat, AnsiInstallerWithBzip2AndACyrillicCodePage) {
  TempFolder work;
  RealFormatOptions options;
  options.layout = RealFormatLayout::k5500;
  options.codepage = 1251;
  options.languageName = "Russian";
  options.method = RealFormatOptions::Method::kBzip2;
  // "{app}\Привет.txt" in Windows-1251.
  const std::vector<RealFormatFile> files = {{"{app}\\\xCF\xF0\xE8\xE2\xE5\xF2.txt", "hello"}};
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
  const auto listing = RunStandIn(" -v -m" + Quoted(setup));
  EXPECT_NE(listing.output.find("; Version detected: 5500\n"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("         5  2016.02.15 "), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("{app}\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt\n"), std::string::npos)
      << listing.output;
  const auto run = RunStandIn(" -x -m -y -b -d\"" + work.Path() + "out\"" + Quoted(setup));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt"), "hello");
  const std::string isl = ReadFile(work.Dir() / "out/embedded/english.isl");
  EXPECT_NE(isl.find("LanguageName=Russian\r\n"), std::string::npos) << isl;
  EXPECT_NE(isl.find("LanguageCodePage=1251\r\n"), std::string::npos) << isl;
}

// Up to 6.3 a SHA-1 check and ARC4 per chunk; from 6.4 a PBKDF2-SHA256 key and XChaCha20.
TEST(RealFormat, EncryptedFilesNeedThePassword) {
  for (const int layout : {610, 6401, 643}) {
    SCOPED_TRACE(layout);
    const bool v64 = layout != 610;
    TempFolder work;
    RealFormatOptions options;
    options.layout = layout == 643 ? RealFormatLayout::k643 : v64 ? RealFormatLayout::k6401 : RealFormatLayout::k6100;
    options.password = "s\xC3\xA9same";  // not ASCII: hashed as UTF-16
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), kFiles, options);

    const auto details = RunStandIn(Quoted(setup));
    const char* versionLine = layout == 643    ? "; Version detected: 6403 (Unicode)\n"
                              : layout == 6401 ? "; Version detected: 6400 (Unicode)\n"
                                               : "; Version detected: 6100 (Unicode)\n";
    EXPECT_NE(details.output.find(versionLine), std::string::npos) << details.output;
    EXPECT_NE(details.output.find("2 file(s) are encrypted\n"), std::string::npos) << details.output;
    const auto script = RunStandIn(" -x -y -b -d\"" + work.Path() + "script\"" + Quoted(setup) + " install_script.iss");
    EXPECT_EQ(ReadFile(work.Dir() / "script/install_script.iss").find("EncryptionKeyDerivation=pbkdf2/1000\r\n") !=
                  std::string::npos,
              v64) << script.output;
    const auto listed = RunStandIn(" -k -a" + Quoted(setup));
    EXPECT_NE(listed.output.find("{app}\\readme.txt\n{app}\\bin\\tool.dll\n2 file(s) are encrypted\n"),
              std::string::npos) << listed.output;

    struct Case {
      const char* name;
      std::string switches;
      const char* expected;
      bool written;
    };
    for (const auto& c : {Case{"no password in batch mode", " -b", "file is encrypted but no password has been specified", false},
                          Case{"a wrong password", " -b -p\"sesame\"", "Critical error: Incorrect password specified", false},
                          Case{"the right password", " -b -p\"s\xC3\xA9same\"", "#1 {app}\\readme.txt", true}}) {
      const std::string out = work.Path() + "out-" + std::to_string(c.written) + std::to_string(c.switches.size());
      const auto run = RunStandIn(" -x -y" + c.switches + " -d\"" + out + "\"" + Quoted(setup));
      EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
      EXPECT_EQ(run.exitCode == 0, c.written) << c.name;
      EXPECT_EQ(ReadFile(out + "/{app}/bin/tool.dll") == kFiles[1].bytes, c.written) << c.name;
      EXPECT_EQ(ReadFile(out + "/{app}/readme.txt") == kFiles[0].bytes, c.written) << c.name;
    }
  }
}

// A 6.4 installer claiming an absurd key derivation is damaged, not a reason to spin.
TEST(RealFormat, AnAbsurdKeyDerivationIsReportedAsDamage) {
  TempFolder work;
  RealFormatOptions options;
  options.layout = RealFormatLayout::k6401;
  options.password = "pw";
  options.iterations = 0x7FFFFFFF;
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), kFiles, options);
  const auto run = RunStandIn(" -x -y -b -p\"pw\" -d\"" + work.Path() + "out\"" + Quoted(setup));
  EXPECT_NE(run.output.find("Critical error: The setup files are corrupted"), std::string::npos) << run.output;
  EXPECT_NE(run.exitCode, 0);
}

}  // namespace

namespace {

// Names in an installer are hostile input: nothing may land outside the target folder.
// Without -y an existing file is kept, and skipping it is no failure (as for packages).
TEST(RealFormat, AnExistingFileIsKeptWithoutYesAndThatIsNoFailure) {
  TempFolder work;
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), kFiles, RealFormatOptions{});
  const std::string target = " -x -b -d\"" + work.Path() + "out\"" + Quoted(setup);
  ASSERT_EQ(RunStandIn(target).exitCode, 0);
  WriteFile(work.Dir() / "out/{app}/readme.txt", "mine");

  const auto again = RunStandIn(target);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("Skipped, the file already exists: {app}\\readme.txt"), std::string::npos)
      << again.output;
  EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/readme.txt"), "mine");
}

TEST(RealFormat, NamesLeavingTheTargetAreRefused) {
  TempFolder work;
  const std::vector<RealFormatFile> files = {{"{app}\\..\\..\\escaped.txt", "x"},
                                             {"..\\escaped2.txt", "y"},
                                             {"{app}\\inside.txt", "z"}};
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, RealFormatOptions{});
  const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out/deep\"" + Quoted(setup));
  EXPECT_NE(run.output.find("unsafe file name"), std::string::npos) << run.output;
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(ReadFile(work.Dir() / "out/deep/{app}/inside.txt"), "z");
  for (const char* outside : {"escaped.txt", "escaped2.txt", "out/escaped.txt", "out/escaped2.txt"})
    EXPECT_FALSE(std::filesystem::exists(work.Dir() / outside)) << outside;
}

}  // namespace

namespace {

// A line break inside a stored name can neither forge a listing line nor a script line.
TEST(RealFormat, LineBreaksInNamesStayInsideTheirLine) {
  TempFolder work;
  RealFormatOptions options;
  options.appName = "App\r\n[Registry]\r\nRoot: HKLM";
  const std::vector<RealFormatFile> files = {{"{app}\\a.txt\r\n       999  2020.01.01 00:00  {app}\\forged.txt", "a"}};
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
  const auto listing = RunStandIn(" -v" + Quoted(setup));
  EXPECT_EQ(listing.output.find("\n       999  2020.01.01"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("{app}\\a.txt__       999"), std::string::npos) << listing.output;
  const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\"" + Quoted(setup) + " install_script.iss");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string script = ReadFile(work.Dir() / "out/install_script.iss");
  EXPECT_NE(script.find("AppName=App%n[Registry]%nRoot: HKLM\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("Source: \"{app}\\a.txt__       999"), std::string::npos) << script;
  EXPECT_EQ(script.find("\n[Registry]"), std::string::npos) << script;
}

}  // namespace

// 4 KB zeroed inside a solid chunk: the file it hits fails with its cause, every later
// file of the chunk fails with the same cause as the stream goes on (it is not decoded
// again from the start for each of them), and the files before it are whole. The chunk
// holds 1.5 MB, so it is decoded ahead on a thread of its own.
TEST(RealFormatDamage, LaterFilesOfABrokenChunkFailAtOnceWithTheSameCause) {
  for (const auto method : {RealFormatOptions::Method::kZlib, RealFormatOptions::Method::kBzip2}) {
    TempFolder work;
    RealFormatOptions options;
    options.method = method;
    std::vector<RealFormatFile> files;
    std::uint32_t seed = 7;
    for (int i = 0; i < 500; ++i) {
      std::string bytes;
      for (int k = 0; k < 3000; ++k) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>('a' + (seed >> 16) % 26);
      }
      files.push_back({"{app}\\f" + std::to_string(i) + ".txt", bytes});
    }
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
    const auto data = work.Dir() / "setup-1.bin";  // the one chunk of file data
    std::string stored = ReadFile(data);
    std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(stored.size() / 2), 4096, '\0');
    WriteFile(data, stored);

    const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\"" + Quoted(setup));
    EXPECT_NE(run.exitCode, 0);
    std::vector<std::string> errors;
    for (std::size_t at = run.output.find("Error: The source file is corrupted ("); at != std::string::npos;
         at = run.output.find("Error: The source file is corrupted (", at + 1))
      errors.push_back(run.output.substr(at, run.output.find(')', at) - at));
    ASSERT_GT(errors.size(), 10u) << run.output;
    for (std::size_t i = 2; i < errors.size(); ++i) EXPECT_EQ(errors[i], errors[1]);
    const std::string cause = errors[1].substr(errors[1].find('(') + 1);
    EXPECT_TRUE(cause == "data error" || cause == "checksum mismatch" || cause == "it ends early") << cause;
    // Every file is still named, and the first ones are whole.
    EXPECT_NE(run.output.find("\n#500 {app}\\f499.txt\n"), std::string::npos) << run.output;
    // (bzip2 checks its 900 KB block as a whole, so there the first file fails too.)
    if (method == RealFormatOptions::Method::kZlib) {
      EXPECT_EQ(ReadFile(work.Dir() / "out/{app}/f0.txt"), files[0].bytes);
    }
    EXPECT_FALSE(std::filesystem::exists(work.Dir() / "out/{app}/f499.txt"));
  }
}
