// Every unpacker command line the program runs. Each is the unpacker's bare file name followed
// by its switches, the quoted installer path and what it names, built by one CommandLine.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

// A path can be passed in double quotes unless it holds a double quote itself: that would
// end the quoted argument and hand the rest of the name to the unpacker as switches.
bool QuotablePath(std::string_view path);

// Shown instead of running when a path cannot be quoted; names that path.
std::string UnquotablePathMessage(const std::string& path);

// Shown instead of running when the password cannot be passed.
std::string UnquotablePasswordMessage();

// Hands the unpacker the names that follow (on the line and in list files) as whole paths,
// byte for byte: no masks, letter case counts. Every command naming entries the program
// chose passes it, so taking {app}\star*.txt never also writes {app}\starX.txt, and
// {app}\Case.txt never {app}\case.txt.
inline constexpr std::string_view kExactNamesSwitch = "-l";

// Joins the parts of one command line with single blanks. A quoted value that holds a double
// quote spoils the line: Text() then gives nothing, so a half-safe line is never run.
class CommandLine {
 public:
  explicit CommandLine(std::string unpacker) : text_(std::move(unpacker)) {}
  CommandLine& Switch(std::string_view text);                      // -x, -cembedded, name.ext
  CommandLine& SwitchIf(bool on, std::string_view text);
  CommandLine& Quoted(std::string_view prefix, std::string_view value);  // -d"value", "value"
  CommandLine& Installer(std::string_view path) { return Quoted("", path); }
  CommandLine& ListFile(std::string_view path) { return Quoted("@", path); }
  CommandLine& ExactNames() { return Switch(kExactNamesSwitch); }
  // -m, -a, -p"P" and -y, -b: embedded files, all copies, the password when one is enabled.
  CommandLine& ExtractionSwitches(bool withEmbedded, bool passwordEnabled, std::string_view password);
  std::optional<std::string> Text() const;

 private:
  std::string text_;
  bool refused_ = false;
};

// The unpacker takes an argument that begins with "-" for a switch and one that begins with
// "@" for a list file; such an entry name is handed over in a list file of its own.
bool NeedsNameList(std::string_view entryPath);

// A command that names one installer entry. When listFile is set, the caller writes the
// entry's path into it (one line, as every list file) before the run and deletes it after.
struct EntryCommand {
  std::string line;
  std::string listFile;
  std::string entryPath;
};

// ---- The open ----
// ` "<I>"`, or ` -m "<I>"` with the internal embedded files.
std::optional<std::string> DetailsCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded);
// ` -v{m}-a "<I>"`: verbose, all copies, embedded files when asked.
std::optional<std::string> ListingCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded);
// ` -x -m -a -y -d"<W>" "<I>" install_script.iss`: the script into the work folder.
std::optional<std::string> ScriptCommand(const std::string& unpacker, const std::string& installer,
                                         const std::string& workFolder);
// ` -x -m -a -y -d"<T>" "<I>" -c"embedded\" @"<L>"`: the embedded files the list file
// names, into the target folder (language files, for their code pages).
std::optional<std::string> EmbeddedFilesCommand(const std::string& unpacker, const std::string& installer,
                                                const std::string& targetFolder, const std::string& listFile);
// ` -x -m -a -y -d"<W>" "<I>" -cembedded CompiledCode.bin`: the compiled [Code].
std::optional<std::string> CompiledCodeCommand(const std::string& unpacker, const std::string& installer,
                                               const std::string& workFolder);

// ---- The extraction job ----
// Whether the command names a list file, whether it takes only the {app} folder, and
// whether the list holds exact paths (the entries the user selected) rather than the
// script's names and masks.
struct ExtractionShape {
  bool listFile = false;
  bool appOnly = false;
  bool exactNames = false;
};
struct ExtractionCommandInput {
  std::string unpacker;      // bare file name of the unpacker
  std::string installer;     // full path
  std::string folder;        // destination, ending with the host separator
  std::string listFilePath;  // the work folder's FilesList.txt
  bool withEmbedded = false; // the installer's internal embedded files too
  bool passwordEnabled = false;
  std::string password;
};
// ` -x [-l]{m}-a{p}-y{b}-d"<F>" [-c{app}] "<I>" [@"<L>"]`
std::optional<std::string> ExtractionCommand(const ExtractionCommandInput& input, ExtractionShape shape);

// ` -t -a{p}-b "<I>"`: every file of the installer checked, nothing written, never a prompt.
std::optional<std::string> IntegrityTestCommand(const std::string& unpacker, const std::string& installer,
                                                bool passwordEnabled, const std::string& password);

// ---- Detections ----
// ` -k{m}-a "<I>"`: the encrypted files, listed.
std::optional<std::string> EncryptedListCommand(const std::string& unpacker, const std::string& installer,
                                                bool withEmbedded);
// ` -x -l{m}-a -t -b -d"<W>" "<I>" -c"<D>" "<E>"`: a test run of one entry.
std::optional<EntryCommand> EncryptedTestCommand(const std::string& unpacker, const std::string& installer,
                                                 const std::string& workFolder, const std::string& folder,
                                                 const std::string& path, bool withEmbedded,
                                                 const std::string& nameList);
// ` -x -l{m}-a -y{b}-d"<T>" "<I>" @"<L>"`: the bundled candidates into the test folder.
std::optional<std::string> BundledListExtractCommand(const std::string& unpacker, const std::string& installer,
                                                     const std::string& testFolder, const std::string& listFile,
                                                     bool withEmbedded, bool passwordEnabled);
// ` -x -l{m}-a{p}-y{b}-d"<T>" "<I>" -c"<D>" "<E>"`: one candidate, by name into the test folder.
std::optional<EntryCommand> BundledEntryExtractCommand(const std::string& unpacker, const std::string& installer,
                                                       const std::string& testFolder, const std::string& folder,
                                                       const std::string& path, bool withEmbedded,
                                                       bool passwordEnabled, const std::string& password,
                                                       const std::string& nameList);

// ---- Single entries ----
// ` -x -l{m}-a{p}-y{b}-d"<C>" "<I>" "<E>"`: one entry below the copies folder C, at its own
// path there, so entries of one name in different folders never share a copy.
std::optional<EntryCommand> FetchCommand(const std::string& unpacker, const std::string& installer,
                                         const std::string& copiesFolder, const std::string& path,
                                         bool withEmbedded, bool passwordEnabled, const std::string& password,
                                         const std::string& nameList);
// ` -x -l{m}-a{p}-y{b}-d"<T>TTO/" "<I>" -c"<D>" @"<L>"`: a bundled installer's files for a new
// instance.
std::optional<std::string> InstanceExtractCommand(const std::string& unpacker, const std::string& installer,
                                                  const std::string& instanceFolder, const std::string& firstFolder,
                                                  const std::string& listFile, bool withEmbedded,
                                                  bool passwordEnabled, const std::string& password);
// ` -x -l{m}-a{p}-y{b}-d"<S>" "<I>" @"<L>"`: the dragged entries into the staging folder.
std::optional<std::string> DropExtractCommand(const std::string& unpacker, const std::string& installer,
                                              const std::string& staging, const std::string& listFile,
                                              bool withEmbedded, bool passwordEnabled, const std::string& password);

}  // namespace tavrix
