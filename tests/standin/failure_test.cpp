// Each failure text of the stand-in comes from a real cause: damaged copies, missing
// slices, wrong passwords, folders or files that cannot be made, files that cannot be
// read. The program's failure table must recognise every one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "package/crc32.h"
#include "package/directory_codec.h"
#include "package/package_writer.h"
#include "unpacker/failure_table.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;
using tavrix::package::WriteSpec;

namespace {

// Damage works on this copy, so the shared samples stay intact. With default options copy_file
// fails if the target already exists, so each name is copied once per folder.
fs::path CopySample(const std::string& name, const fs::path& work) {
  fs::copy_file(Sample(name), work / name);
  return work / name;
}

// Flips the first byte of the first occurrence of `needle` (or of the byte `fromEnd`
// bytes before the end) in the file.
void Damage(const fs::path& file, const std::string& needle, std::size_t fromEnd = 0) {
  // An empty needle picks the byte `fromEnd` bytes before the end. For example, fromEnd 3 picks
  // the third byte from the end, while fromEnd 0 gives size() and fails the assertion below. A
  // missing needle gives npos and fails it too.
  std::string bytes = ReadFile(file);
  const std::size_t at = needle.empty() ? bytes.size() - fromEnd : bytes.find(needle);
  ASSERT_LT(at, bytes.size());
  // XOR with 0x5A always changes the byte, and applying it again would restore it.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  WriteFile(file, bytes);
}

// A one-file package written directly with the package writer.
fs::path SmallPackage(const fs::path& work, const std::function<void(WriteSpec&)>& adjust) {
  // These defaults build a valid one-file package. `adjust` runs after them, so a case can change
  // the version, the format revision or the entry path before writing.
  WriteSpec plan;
  plan.script = "[Setup]\r\nAppName=Small\r\n";
  // The producer fills the buffer with the file's bytes and returns true, which the writer reads
  // as success.
  plan.items.push_back({[](std::string& b, std::string&) { b = "small file"; return true; }, false});
  plan.entries.push_back({"{app}\\small.txt", "2020.02.02 20:20", 0});
  adjust(plan);
  std::string error;
  const fs::path path = work / "small.exe";
  // EXPECT rather than ASSERT, so the path is still returned and the command still runs when
  // writing fails.
  EXPECT_TRUE(tavrix::package::WritePackage(plan, path.string(), error)) << error;
  return path;
}

// A package written from its parts, as a crafted file holds them: the header may claim a
// directory size of its own, and the file may be stretched (sparsely) to make it plausible.
fs::path CraftedPackage(const fs::path& work, const tavrix::package::Package& p,
                        std::uint64_t claimedDirectorySize = 0, std::uint64_t fileSize = 0) {
  namespace pkg = tavrix::package;
  // The directory's checksum is taken over the real encoded bytes. A crafted file therefore passes
  // the checksum while its header claims a different size.
  const std::string directory = pkg::EncodeDirectory(p);
  pkg::FixedHeader header;
  header.headerText = pkg::MakeHeaderText("5.5.0", false);
  header.slices = p.slices;
  header.directoryOffset = pkg::kFixedHeaderSize;
  // Zero means "claim the true size"; any other value is written as the claim.
  header.directorySize = claimedDirectorySize ? claimedDirectorySize : directory.size();
  header.directoryCrc = pkg::Crc32(directory);
  const fs::path path = work / "crafted.exe";
  WriteFile(path, pkg::EncodeFixedHeader(header) + directory);
  // resize_file extends the file with zeros up to fileSize, so a claimed size can lie inside the
  // file without the test writing that many bytes.
  if (fileSize) fs::resize_file(path, fileSize);
  return path;
}

// Two slices, each holding one file of the given size, with entries pointing at data 0 and 1. Huge
// sizes make the reader's checks, not the real content, decide the result.
tavrix::package::Package TwoSliceFiles(std::uint64_t firstSize, std::uint64_t secondSize) {
  tavrix::package::Package p;
  p.slices = 2;
  p.script = "[Setup]\r\nAppName=Crafted\r\n";
  p.data = {{1, 16, firstSize, 0, false}, {2, 16, secondSize, 0, false}};
  p.entries = {{"{app}\\first.bin", "2020.01.01 00:00", 0}, {"{app}\\second.bin", "2020.01.01 00:00", 1}};
  return p;
}

struct FailureCase {
  const char* name;
  // Prepares the cause in the scratch folder and returns the text after the file name.
  std::function<std::string(const fs::path& work)> cause;
  std::vector<std::string> printed;
  // FindFailures' rows are compared as a whole vector, so a recognised failure that is extra,
  // missing or out of order fails the case.
  std::vector<int> rows;  // of the program's failure table, in its order
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, ReportTheirCause) {
  const auto& c = GetParam();
  TempFolder work;
  // `cause` prepares the damage first and returns the tail, which Expand then resolves against the
  // scratch folder.
  const auto run = RunStandIn(Expand(c.cause(work.Dir()), work.Path()));
  EXPECT_NE(run.exitCode, 0) << run.output;
  for (const auto& text : c.printed) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
  std::vector<int> rows;
  for (const auto& failure : tavrix::FindFailures(run.output)) rows.push_back(failure.row);
  EXPECT_EQ(rows, c.rows) << run.output;
}

// Every row expects a non-zero exit. Two examples: DamagedFileData needs file #2 to follow the
// error on #1, so one bad file does not stop the run, and MissingSlice leaves split-2.bin out of
// the copied set.
const FailureCase kFailures[] = {
    {"NotAPackage",
     [](const fs::path& w) {
       WriteFile(w / "notes.exe", "MZ just some program, no installer inside");
       return std::string(R"( -v -a "<W>notes.exe")");
     },
     {"The setup files are corrupted or made by incompatible version. Maybe it's not an Inno Setup "
      "installation at all.\n(000000"}, {1}},
    {"DamagedSetupData",
     [](const fs::path& w) {
       Damage(CopySample("demo.exe", w), "", 3);  // inside the directory at the end
       return std::string(R"( -v -a "<W>demo.exe")");
     },
     {"; Version detected: 5500\n",
      "Critical error: The setup files are corrupted. Please obtain a new copy of the program."}, {13}},
    {"DamagedFileData",
     [](const fs::path& w) {
       Damage(CopySample("demo.exe", w), "stand-in of the demo program");
       return std::string(R"( -x -a -y -d"<W>out/" "<W>demo.exe")");
     },
     {"#1 {app}\\DemoApp.exe\nError: The source file is corrupted", "#2 {app}\\config.ini\n"}, {7}},
    {"DamagedSliceData",
     [](const fs::path& w) {
       for (const char* n : {"split-0.bin", "split-1.bin", "split-2.bin", "split-3.bin"}) CopySample(n, w);
       Damage(w / "split-2.bin", "line 20 of");
       return std::string(R"( -x -a -t -b -d"<W>" "<W>split-0.bin")");
     },
     {"The source file is corrupted"}, {7}},
    {"UnsupportedVersion",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec& s) { s.version = "7.0.0"; });
       return std::string(R"( -v -a "<W>small.exe")");
     },
     {"Signature detected: Inno Setup Setup Data (7.0.0). This is not a supported version."}, {3}},
    // A version text cannot forge a line of the output: its line break comes out escaped.
    {"VersionTextWithALineBreak",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec& s) { s.version = "9.9\n; Version detected: 5500"; });
       return std::string(R"( -v -a "<W>small.exe")");
     },
     {"Signature detected: Inno Setup Setup Data (9.9\\x0A; Version detected: 5500). This is not a supported version."},
     {3}},
    {"NewerPackageFormat",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec& s) { s.formatRevision = 2; });
       return std::string(R"( -x -a -y -d"<W>" "<W>small.exe")");
     },
     {"Unpacking failed. This version is not supported."}, {2}},
    {"MissingSlice",
     [](const fs::path& w) {
       for (const char* n : {"split-0.bin", "split-1.bin", "split-3.bin"}) CopySample(n, w);
       return std::string(R"( -x -a -y -d"<W>out/" "<W>split-0.bin")");
     },
     {"Reading slice ", "Could not find a necessary file"}, {8}},
    {"TargetFolderCannotBeMade",
     [](const fs::path& w) {
       WriteFile(w / "plain-file", "a file where a folder is wanted");
       return std::string(R"( -x -a -y -d"<W>plain-file/out/" "<S>demo.exe")");
     },
     {"Setup was unable to create the directory"}, {12}},
    {"FolderInsideTheTargetCannotBeMade",
     [](const fs::path& w) {
       // A plain file named {app} blocks that folder. Entry #7 still follows, because it lives
       // under {cf}.
       WriteFile(w / "{app}", "a file where the {app} folder is wanted");
       return std::string(R"( -x -a -y -d"<W>" "<S>demo.exe")");
     },
     {"Setup was unable to create the directory", "#7 {cf}\\TavrixDemo\\shared.dat\n"}, {12}},
    {"InstallerCannotBeRead",
     [](const fs::path&) { return std::string(R"( -v -a "<W>missing.exe")"); },
     {"Can not open or read the specified file: \"", "missing.exe\" : No such file or directory"}, {10}},
    {"InstallerIsAFolder",
     [](const fs::path&) { return std::string(R"( "<W>")"); },
     {"Can not open or read the specified file: \""}, {10}},
    {"ListFileCannotBeRead",
     [](const fs::path&) { return std::string(R"( -x -a -y -d"<W>" "<S>demo.exe" @"<W>nolist.txt")"); },
     {"Can not open or read the specified file: \""}, {10}},
    {"EncryptedInBatchModeWithoutPassword",
     [](const fs::path&) { return std::string(R"( -x -a -y -b -d"<W>" "<S>encrypted.exe")"); },
     {"#1 {app}\\licence.key\nError: this file is encrypted but no password has been specified\n"}, {6}},
    {"EncryptedWithoutPasswordAndNoConsoleInput",
     [](const fs::path&) { return std::string(R"( -x -a -y -d"<W>" "<S>encrypted.exe")"); },
     {"Enter the password", "file is encrypted but no password has been specified"}, {6}},
    {"TestOfAnEncryptedFileWithoutPassword",
     [](const fs::path&) {
       return std::string(R"( -x -a -t -b -d"<W>" "<S>encrypted.exe" -c"{app}\secret" "{app}\secret\plans.txt")");
     },
     {"no password"}, {6}},
    {"WrongPassword",
     [](const fs::path&) { return std::string(R"( -x -a -p"guess" -y -b -d"<W>" "<S>encrypted.exe")"); },
     {"Critical error: Incorrect password specified"}, {5}},
    {"FileNameTakenByAFolder",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec&) {});
       fs::create_directories(w / "out/{app}/small.txt");
       return std::string(R"( -x -a -y -b -d"<W>out/" "<W>small.exe")");
     },
     {"#1 {app}\\small.txt\nError (EFCreateError) \"Cannot create file {app}\\small.txt. Is a directory\""}, {14}},
    {"FileNameTooLong",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec& s) { s.entries[0].path = "{app}\\" + std::string(300, 'n'); });
       return std::string(R"( -x -a -y -b -d"<W>out/" "<W>small.exe")");
     },
     {"Error (EFCreateError) \"Cannot create file {app}\\nnn"}, {14}},
    {"FifoPlantedInTheTarget",
     [](const fs::path& w) {
       SmallPackage(w, [](WriteSpec&) {});
       fs::create_directories(w / "out/{app}");
       // Opening a FIFO for writing blocks until a reader appears, so the expected text "Not a
       // regular file" shows the target is refused rather than opened.
       mkfifo((w / "out/{app}/small.txt").c_str(), 0600);
       return std::string(R"( -x -a -y -b -d"<W>out/" "<W>small.exe")");
     },
     {"Cannot create file {app}\\small.txt. Not a regular file"}, {14}},
    {"InstallerIsAFifo",
     [](const fs::path& w) {
       // Opening this for reading would block until a writer appears, and the case expects a
       // refusal instead.
       mkfifo((w / "setup.exe").c_str(), 0600);
       return std::string(R"( -v -a "<W>setup.exe")");
     },
     {"Can not open or read the specified file: \"", "setup.exe\" : Not a regular file"}, {10}},
    {"ListFileIsAFifo",
     [](const fs::path& w) {
       mkfifo((w / "FilesList.txt").c_str(), 0600);
       return std::string(R"( -x -a -y -b -d"<W>out/" "<S>demo.exe" @"<W>FilesList.txt")");
     },
     {"FilesList.txt\" : Not a regular file"}, {10}},
    {"DirectorySizeBeyondReason",
     [](const fs::path& w) {
       // A sparse file of a terabyte makes the claimed size fit inside the file.
       const std::uint64_t claimed = std::uint64_t{1} << 40;
       // Claimed size 2^40 with the file stretched to header plus 2^40 bytes, so "past the end of
       // the file" cannot be what rejects it.
       CraftedPackage(w, TwoSliceFiles(1, 2), claimed, tavrix::package::kFixedHeaderSize + claimed);
       return std::string(R"( -v -a "<W>crafted.exe")");
     },
     {"Critical error: The setup files are corrupted"}, {13}},
    {"SizesWhoseTotalOverflows",
     [](const fs::path& w) {
       // In 64-bit unsigned arithmetic 2^63 + (2^63 + 5) wraps to 5, so a summed total would look
       // tiny unless the addition is checked.
       CraftedPackage(w, TwoSliceFiles(std::uint64_t{1} << 63, (std::uint64_t{1} << 63) + 5));
       return std::string(R"( "<W>crafted.exe")");
     },
     {"Critical error: The setup files are corrupted"}, {13}},
};

// The row name becomes the test name and must be unique.
INSTANTIATE_TEST_SUITE_P(StandIn, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose data fail the check must not remain on disk, while the next file, config.ini, is
// still written.
TEST(FailureLeftovers, DamagedDataIsNotLeftBehind) {
  TempFolder work;
  Damage(CopySample("demo.exe", work.Dir()), "stand-in of the demo program");
  RunStandIn(Expand(R"( -x -a -y -d"<W>out/" "<W>demo.exe")", work.Path()));
  EXPECT_FALSE(fs::exists(work.Dir() / "out/{app}/DemoApp.exe"));
  EXPECT_TRUE(fs::exists(work.Dir() / "out/{app}/config.ini"));
}

// In batch mode without a password the encrypted files are skipped, not fatal, and the unencrypted
// public.txt still comes out.
TEST(FailureLeftovers, EncryptedFilesAreSkippedAndTheRestWritten) {
  TempFolder work;
  RunStandIn(Expand(R"( -x -a -y -b -d"<W>" "<S>encrypted.exe")", work.Path()));
  EXPECT_TRUE(fs::exists(work.Dir() / "{app}/public.txt"));
  EXPECT_FALSE(fs::exists(work.Dir() / "{app}/secret/plans.txt"));
}

}  // namespace
