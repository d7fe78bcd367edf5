// The target folder (-d) and the files started below it, with the unpacker's texts for
// what goes wrong; the extraction of both formats goes through here.
#pragma once
#include <string>
#include <vector>

#include "innounp/console.h"
#include "innounp/options.h"
#include "innounp/safe_tree.h"

namespace tavrix::innounp {

// Opens (and makes) the target folder; false after saying which folder failed and why.
bool OpenTargetFolder(SafeTree& tree, const Options& options, Console& out);

enum class FileStart { kStarted, kSkipped, kFailed };

// Starts the file at `components` below the target (only its name with -e). An existing
// file is replaced with -y; otherwise the user is asked, and without an answer (or with -b)
// it is kept and the entry skipped, which is not a failure.
FileStart StartTargetFile(SafeTree& tree, std::vector<std::string> components, const std::string& shownPath,
                          const Options& options, Console& out, NewFile& file);

}  // namespace tavrix::innounp
