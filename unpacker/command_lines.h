// The unpacker's command lines of the open: details, file list, script, embedded files. Each is the
// unpacker's bare file name followed by its switches and the quoted installer path.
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

}  // namespace tavrix
