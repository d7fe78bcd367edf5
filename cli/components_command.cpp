// components: the script's [Types], [Components] and [Tasks], and the files of each component.
#include "cli/commands.h"

namespace tavrix::cli {

int ComponentsCommand(CliSession& session, const CliArguments&) {
  session.messages.Error("components: not available yet");
  return kExitFailed;
}

}  // namespace tavrix::cli
