/*
 * Builds the unpacker's extraction command as one string from the input paths, the password and
 * the shape, giving nothing when QuotablePath refuses any value that would be quoted.
 */
#include "extract/extraction_command.h"

#include "unpacker/command_lines.h"

namespace tavrix {

namespace {
constexpr char Q = '"';
}

std::optional<std::string> ExtractionCommand(const ExtractionCommandInput& input,
                                             ExtractionShape shape) {
  // The list file path is only checked when the shape uses it.
  if (!QuotablePath(input.installer) || !QuotablePath(input.folder) ||
      !QuotablePath(input.password) || (shape.listFile && !QuotablePath(input.listFilePath)))
    return std::nullopt;

  const std::string m = input.withEmbedded ? " -m " : " ";
  // The -p switch appears only with a non-empty password, while -b follows passwordEnabled alone.
  const std::string p = input.passwordEnabled && !input.password.empty()
                            ? std::string(" -p") + Q + input.password + Q + " "
                            : std::string(" ");
  const std::string b = input.passwordEnabled ? " -b " : " ";
  // Example with no embedded files, no password and no shape flags: U -x -a -y -d"F" "I" for
  // unpacker U, folder F and installer I.
  std::string command = input.unpacker + " -x" + m + "-a" + p + "-y" + b + "-d" + Q + input.folder + Q;
  command += shape.appOnly ? " -c{app} " : " ";
  command += Q + input.installer + Q;
  if (shape.listFile) command += std::string(" @") + Q + input.listFilePath + Q;
  return command;
}

std::string UnquotablePasswordMessage() {
  return "The password holds a double quote (\"), which cannot be passed to the unpacker.";
}

}  // namespace tavrix
