/*
 * Builds every unpacker command line as one string through a CommandLine chain: each function
 * starts from the unpacker name, appends switches in a fixed order, quotes paths, and ends with
 * Text(), which yields nothing once any quoted value held a double quote. OwnFilesInto supplies
 * the shared start of the three commands that pull the program's own files into a folder. Commands
 * that name one entry finish through NamingEntry. NamingEntry puts the entry on the line or points
 * the line at a list file, and the caller must then write the entry into that file before the run.
 */
#include "unpacker/command_lines.h"

namespace tavrix {

// Only the double quote is checked; blanks and backslashes pass because the whole value sits
// between quotes.
bool QuotablePath(std::string_view path) { return path.find('"') == std::string_view::npos; }

std::string UnquotablePathMessage(const std::string& path) {
  return "This path holds a double quote (\"), which cannot be passed to the unpacker:\n" + path +
         "\nRename the file or folder that holds it and try again.";
}

std::string UnquotablePasswordMessage() {
  return "The password holds a double quote (\"), which cannot be passed to the unpacker.";
}

CommandLine& CommandLine::Switch(std::string_view text) {
  // Each part is preceded by one blank, so a line reads as the unpacker name followed by " part"
  // pieces; a multi-word text such as "-t -a" goes in unchanged.
  text_ += ' ';
  text_ += text;
  return *this;
}

// When off, nothing is added and the same object is returned, so the chain carries on.
CommandLine& CommandLine::SwitchIf(bool on, std::string_view text) { return on ? Switch(text) : *this; }

CommandLine& CommandLine::Quoted(std::string_view prefix, std::string_view value) {
  // The value is still appended after a refusal, and the refusal lasts for the rest of the chain.
  // For example, Quoted("-d", "C:\\a\"b") appends -d"C:\a"b", and Text() later returns nullopt.
  if (!QuotablePath(value)) refused_ = true;
  text_ += ' ';
  text_ += prefix;
  text_ += '"';
  text_ += value;
  text_ += '"';
  return *this;
}

CommandLine& CommandLine::ExtractionSwitches(bool withEmbedded, bool passwordEnabled, std::string_view password) {
  // The fixed order is: optional -m, then -a, then -p"password", then -y, then optional -b.
  SwitchIf(withEmbedded, "-m").Switch("-a");
  // An enabled but empty password adds no -p, yet -b is still added below.
  if (passwordEnabled && !password.empty()) Quoted("-p", password);
  return Switch("-y").SwitchIf(passwordEnabled, "-b");
}

std::optional<std::string> CommandLine::Text() const {
  if (refused_) return std::nullopt;
  return text_;
}

bool NeedsNameList(std::string_view entryPath) {
  // An empty name gives false. "-x.txt" and "@list" give true, while "a-b" gives false because
  // only the first character counts.
  return !entryPath.empty() && (entryPath.front() == '-' || entryPath.front() == '@');
}

namespace {

// The entry as the last argument, or the list file that holds it.
std::optional<EntryCommand> NamingEntry(CommandLine& line, const std::string& path, const std::string& nameList) {
  EntryCommand command;
  // The line then ends in @"nameList" instead of the entry, and listFile and entryPath tell the
  // caller what to write. In the other branch both stay empty.
  if (NeedsNameList(path)) {
    line.ListFile(nameList);
    command.listFile = nameList;
    command.entryPath = path;
  } else {
    line.Quoted("", path);
  }
  const auto text = line.Text();
  // A refused quote anywhere earlier in the chain (folder, password or path) gives no command at
  // all.
  if (!text) return std::nullopt;
  command.line = *text;
  return command;
}

// The program's own files of an installer (script, language files, compiled code) into a
// folder of the work folder, replacing what an earlier open left there.
CommandLine OwnFilesInto(const std::string& unpacker, const std::string& installer, const std::string& folder) {
  CommandLine line(unpacker);
  // Embedded files and all copies are always on here, and the destination comes before the
  // installer, so callers append only what follows it.
  line.Switch("-x -m -a -y").Quoted("-d", folder).Installer(installer);
  return line;
}

}  // namespace

std::optional<std::string> DetailsCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded) {
  return CommandLine(unpacker).SwitchIf(withEmbedded, "-m").Installer(installer).Text();
}

std::optional<std::string> ListingCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded) {
  return CommandLine(unpacker).Switch("-v").SwitchIf(withEmbedded, "-m").Switch("-a").Installer(installer).Text();
}

std::optional<std::string> ScriptCommand(const std::string& unpacker, const std::string& installer,
                                         const std::string& workFolder) {
  // The script name is a bare word after the installer, not quoted.
  return OwnFilesInto(unpacker, installer, workFolder).Switch("install_script.iss").Text();
}

std::optional<std::string> EmbeddedFilesCommand(const std::string& unpacker, const std::string& installer,
                                                const std::string& targetFolder, const std::string& listFile) {
  return OwnFilesInto(unpacker, installer, targetFolder).Quoted("-c", "embedded\\").ListFile(listFile).Text();
}

std::optional<std::string> CompiledCodeCommand(const std::string& unpacker, const std::string& installer,
                                               const std::string& workFolder) {
  // The folder and the file name go in as one switch text, so they stay together in that order.
  return OwnFilesInto(unpacker, installer, workFolder).Switch("-cembedded CompiledCode.bin").Text();
}

std::optional<std::string> ExtractionCommand(const ExtractionCommandInput& input, ExtractionShape shape) {
  CommandLine line(input.unpacker);
  // The exact-names switch follows -x directly, so when shape.exactNames is set it precedes all
  // extraction switches.
  line.Switch("-x").SwitchIf(shape.exactNames, kExactNamesSwitch);
  line.ExtractionSwitches(input.withEmbedded, input.passwordEnabled, input.password);
  // With appOnly, -c{app} comes between the destination and the installer.
  line.Quoted("-d", input.folder).SwitchIf(shape.appOnly, "-c{app}").Installer(input.installer);
  // The list file is always the last argument, and listFilePath is ignored unless shape.listFile
  // is set.
  if (shape.listFile) line.ListFile(input.listFilePath);
  return line.Text();
}

std::optional<std::string> IntegrityTestCommand(const std::string& unpacker, const std::string& installer,
                                                bool passwordEnabled, const std::string& password) {
  CommandLine line(unpacker);
  // The password is handled as in ExtractionSwitches, but with no -m or -y; -b is always added
  // after it.
  line.Switch("-t -a");
  if (passwordEnabled && !password.empty()) line.Quoted("-p", password);
  return line.Switch("-b").Installer(installer).Text();
}

std::optional<std::string> EncryptedListCommand(const std::string& unpacker, const std::string& installer,
                                                bool withEmbedded) {
  return CommandLine(unpacker).Switch("-k").SwitchIf(withEmbedded, "-m").Switch("-a").Installer(installer).Text();
}

std::optional<EntryCommand> EncryptedTestCommand(const std::string& unpacker, const std::string& installer,
                                                 const std::string& workFolder, const std::string& folder,
                                                 const std::string& path, bool withEmbedded,
                                                 const std::string& nameList) {
  CommandLine line(unpacker);
  // The entry is named last by NamingEntry, after the -c folder.
  line.Switch("-x").ExactNames().SwitchIf(withEmbedded, "-m").Switch("-a -t -b");
  line.Quoted("-d", workFolder).Installer(installer).Quoted("-c", folder);
  return NamingEntry(line, path, nameList);
}

std::optional<std::string> BundledListExtractCommand(const std::string& unpacker, const std::string& installer,
                                                     const std::string& testFolder, const std::string& listFile,
                                                     bool withEmbedded, bool passwordEnabled) {
  CommandLine line(unpacker);
  // An empty password is passed, so no -p is ever added even when a password is enabled; -b still
  // follows when passwordEnabled.
  line.Switch("-x").ExactNames().ExtractionSwitches(withEmbedded, passwordEnabled, "");
  return line.Quoted("-d", testFolder).Installer(installer).ListFile(listFile).Text();
}

std::optional<EntryCommand> BundledEntryExtractCommand(const std::string& unpacker, const std::string& installer,
                                                       const std::string& testFolder, const std::string& folder,
                                                       const std::string& path, bool withEmbedded,
                                                       bool passwordEnabled, const std::string& password,
                                                       const std::string& nameList) {
  CommandLine line(unpacker);
  line.Switch("-x").ExactNames().ExtractionSwitches(withEmbedded, passwordEnabled, password);
  line.Quoted("-d", testFolder).Installer(installer).Quoted("-c", folder);
  return NamingEntry(line, path, nameList);
}

std::optional<EntryCommand> FetchCommand(const std::string& unpacker, const std::string& installer,
                                         const std::string& copiesFolder, const std::string& path,
                                         bool withEmbedded, bool passwordEnabled, const std::string& password,
                                         const std::string& nameList) {
  CommandLine line(unpacker);
  line.Switch("-x").ExactNames().ExtractionSwitches(withEmbedded, passwordEnabled, password);
  line.Quoted("-d", copiesFolder).Installer(installer);
  return NamingEntry(line, path, nameList);
}

std::optional<std::string> InstanceExtractCommand(const std::string& unpacker, const std::string& installer,
                                                  const std::string& instanceFolder, const std::string& firstFolder,
                                                  const std::string& listFile, bool withEmbedded,
                                                  bool passwordEnabled, const std::string& password) {
  CommandLine line(unpacker);
  line.Switch("-x").ExactNames().ExtractionSwitches(withEmbedded, passwordEnabled, password);
  // "TTO/" is joined inside the quotes, with a forward slash. For example, instance folder "C:\x\"
  // gives -d"C:\x\TTO/".
  line.Quoted("-d", instanceFolder + "TTO/").Installer(installer).Quoted("-c", firstFolder);
  return line.ListFile(listFile).Text();
}

std::optional<std::string> DropExtractCommand(const std::string& unpacker, const std::string& installer,
                                              const std::string& staging, const std::string& listFile,
                                              bool withEmbedded, bool passwordEnabled, const std::string& password) {
  CommandLine line(unpacker);
  line.Switch("-x").ExactNames().ExtractionSwitches(withEmbedded, passwordEnabled, password);
  // The list file comes last, after the installer.
  return line.Quoted("-d", staging).Installer(installer).ListFile(listFile).Text();
}

}  // namespace tavrix
