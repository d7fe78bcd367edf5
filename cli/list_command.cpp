// list: the file list as the window shows it, in the unpacker's order.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_text.h"

namespace tavrix::cli {

int ListCommand(CliSession& session, const CliArguments& arguments) {
  const FileList& list = session.list;
  // Every listing of an installer holds at least its script: an empty one read no installer.
  if (list.Count() == 0) {
    session.messages.Error(session.state.LoadedInstaller + ": the unpacker listed no files; it could not read this file as an installer");
    return kExitFailed;
  }
  // One buffer, written once: a list of 100,000 files is no reason for 100,000 writes.
  std::string out;
  out.reserve(list.Count() * 96);
  if (arguments.json) out += "{\"files\": [";
  for (std::size_t row = 0; row < list.Count(); ++row) {
    const bool encrypted = list.ItemAt(row).Encryption() == EncryptionState::Encrypted;
    if (arguments.json) {
      out += row ? ",\n  {\"path\": " : "\n  {\"path\": ";
      out += JsonString(list.Caption(row));
      out += ", \"name\": " + JsonString(list.Name(row));
      out += ", \"size\": " + list.ByteSizeText(row);
      out += ", \"date\": " + JsonString(list.DateText(row));
      out += ", \"encrypted\": ";
      out += JsonBool(encrypted);
      out += "}";
    } else {
      out += list.Caption(row);
      out += '\t';
      out += list.Name(row);
      out += '\t' + list.ByteSizeText(row) + '\t' + list.DateText(row);
      out += encrypted ? "\tencrypted\n" : "\t\n";
    }
  }
  if (arguments.json) out += list.Count() ? "\n]}\n" : "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitDone;
}

}  // namespace tavrix::cli
