#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool QuotablePath(std::string_view path) { return path.find('"') == std::string_view::npos; }

std::string UnquotablePathMessage(const std::string& path) {
  return "This path holds a double quote (\"), which cannot be passed to the unpacker:\n" + path +
         "\nRename the file or folder that holds it and try again.";
}

std::optional<std::string> DetailsCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded) {
  if (!QuotablePath(installer)) return std::nullopt;
  return unpacker + (withEmbedded ? " -m " : " ") + Quoted(installer);
}

std::optional<std::string> ListingCommand(const std::string& unpacker, const std::string& installer,
                                          bool withEmbedded) {
  if (!QuotablePath(installer)) return std::nullopt;
  return unpacker + " -v" + (withEmbedded ? " -m " : " ") + "-a " + Quoted(installer);
}

std::optional<std::string> ScriptCommand(const std::string& unpacker, const std::string& installer,
                                         const std::string& workFolder) {
  if (!QuotablePath(installer) || !QuotablePath(workFolder)) return std::nullopt;
  return unpacker + " -x -m -a -y -d" + Quoted(workFolder) + " " + Quoted(installer) +
         " install_script.iss";
}

std::optional<std::string> EmbeddedFilesCommand(const std::string& unpacker, const std::string& installer,
                                                const std::string& targetFolder, const std::string& listFile) {
  if (!QuotablePath(installer) || !QuotablePath(targetFolder) || !QuotablePath(listFile)) return std::nullopt;
  return unpacker + " -x -m -a -y -d" + Quoted(targetFolder) + " " + Quoted(installer) + " -c" +
         Quoted("embedded\\") + " @" + Quoted(listFile);
}

}  // namespace tavrix
