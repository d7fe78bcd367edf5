// The target folder (-d) and the files started below it, with the unpacker's texts for
// what goes wrong, the writing of their bytes and the password prompt; the extraction of
// both formats goes through here.
#pragma once
#include <cstddef>
#include <optional>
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

// Writes all `size` bytes, again after an interruption; false with errno set (ENOSPC
// when the disk takes no more).
bool WriteAll(int fd, const char* bytes, std::size_t size);

// Asks once per run for the password of encrypted files: nothing with -b, when already
// asked, or when nothing is typed (said on the console).
std::optional<std::string> AskPassword(const Options& options, Console& out, bool& asked);

}  // namespace tavrix::innounp
