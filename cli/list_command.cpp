// list: the file list as the window shows it, in the unpacker's order.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "script/script_text.h"

namespace tavrix::cli {

namespace {

// Whether the file is encrypted: known when the detection marked it, or when the
// installer holds no encrypted file at all; null otherwise.
const char* EncryptedJson(const FileEntry& entry, bool installerEncrypts) {
  switch (entry.Encryption()) {
    case EncryptionState::Encrypted: return "true";
    case EncryptionState::NotEncrypted: return "false";
    default: return installerEncrypts ? "null" : "false";
  }
}

void AppendJsonRow(std::string& out, const FileList& list, std::size_t row, bool slashes, bool installerEncrypts) {
  // The top level's folder is "\" in the list; it is the empty folder here.
  std::string folder = WithoutTrailingSeparator(list.Caption(row));
  out += row ? ",\n  {\"path\": " : "\n  {\"path\": ";
  out += JsonString(InstallerPath(list.Path(row), slashes));
  out += ", \"folder\": " + JsonString(InstallerPath(folder, slashes));
  out += ", \"name\": " + JsonString(list.Name(row));
  out += ", \"size\": " + list.ByteSizeText(row);
  out += ", \"time\": " + JsonTime(list.ItemAt(row).stamp);
  out += ", \"encrypted\": ";
  out += EncryptedJson(list.ItemAt(row), installerEncrypts);
  out += "}";
}

}  // namespace

int ListCommand(CliSession& session, const CliArguments& arguments) {
  const FileList& list = session.list;
  // Every listing of an installer holds at least its script: an empty one read no installer.
  if (list.Count() == 0) {
    session.messages.Error(session.state.LoadedInstaller + ": the unpacker listed no files; it could not read this file as an installer");
    return kExitFailed;
  }
  // One buffer, written once: a list of 100,000 files is no reason for 100,000 writes.
  std::string out;
  out.reserve(list.Count() * 128);
  if (arguments.json) {
    std::uint64_t bytes = 0;
    for (std::size_t row = 0; row < list.Count(); ++row) bytes += list.Bytes(row);
    out += "{" + JsonSchemaMember() + ", \"installer\": " + JsonString(session.state.LoadedInstaller) +
           ", \"fileCount\": " + std::to_string(list.Count()) + ", \"bytes\": " + std::to_string(bytes) +
           ",\n \"files\": [";
  }
  for (std::size_t row = 0; row < list.Count(); ++row) {
    if (arguments.json) {
      AppendJsonRow(out, list, row, arguments.slashes, session.details.hasEncryptedFiles);
    } else {
      out += InstallerPath(list.Caption(row), arguments.slashes);
      out += '\t';
      out += list.Name(row);
      out += '\t' + list.ByteSizeText(row) + '\t' + list.DateText(row);
      out += list.ItemAt(row).Encryption() == EncryptionState::Encrypted ? "\tencrypted\n" : "\t\n";
    }
  }
  if (arguments.json) out += "\n]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitDone;
}

}  // namespace tavrix::cli
