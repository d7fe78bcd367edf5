// Encrypted-file detection: the unpacker's -k listing, or one test run per file, marking
// the encryption state of the list's rows.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contents/file_list.h"
#include "extract/detection_run.h"

namespace tavrix {

// A help text holding "verbosely list encrypted files" means the unpacker lists encrypted
// files itself (-k); otherwise each file is tested on its own.
enum class EncryptedMethod { Listing, Test };
EncryptedMethod ChooseEncryptedMethod(std::string_view helpText);

// The paths the -k output names: every line but a leading "version detected" line, a
// trailing "are encrypted" line and empty lines.
std::vector<std::string> EncryptedPaths(std::string_view output);

struct EncryptedResult {
  bool ok = false;        // false: the unpacker failed or was stopped before any row changed
  bool stopped = false;
  std::size_t encrypted = 0;  // rows marked encrypted in this run
};

// Listing method over output already gathered: every untested row becomes encrypted when
// its lower-cased path is one of the listed lines (each line used once), otherwise "no".
// Linear in rows plus output.
EncryptedResult MarkFromEncryptedListing(FileList& list, const RunResult& run, const DetectionHooks& hooks);

// Verdict of one test run: encrypted when the output says "no password"; "no" when it
// completed without saying so; untested when stopped or failed for another reason.
EncryptionState TestRunVerdict(const RunResult& run);

struct EncryptedTestInputs {
  std::string unpacker;
  std::string installer;
  std::string workFolder;
  bool withEmbedded = false;
};

// Test method: the whole-installer run first, then one test run per untested row, each row
// shown as "pro" while it runs.
EncryptedResult DetectEncryptedByTest(FileList& list, const EncryptedTestInputs& inputs, const RunCommand& run,
                                      const DetectionHooks& hooks);

// Listing method end to end: the -k run through run, then MarkFromEncryptedListing.
EncryptedResult DetectEncryptedByListing(FileList& list, const EncryptedTestInputs& inputs, const RunCommand& run,
                                         const DetectionHooks& hooks);

}  // namespace tavrix
