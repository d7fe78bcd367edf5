/*
 * Recognises unpacker failures by matching message lines against an ordered table of known texts.
 * FindFailures first drops data lines through UnpackerMessageLines, then walks kRows in order,
 * skipping first-only rows once anything has matched. Each match is recorded with its 1-based row
 * number, message kind, key and the line holding the text. Two helpers word the failures that no
 * table text covers.
 */
#include "unpacker/failure_table.h"

#include "settings/message_keys.h"
#include "unpacker/output_lines.h"

namespace tavrix {

namespace {

struct Row {
  std::string_view text;
  std::string_view alsoText;  // a second text that must be present too, or empty
  bool firstOnly;
  FailureMessage kind;
  std::string_view key;
};

constexpr FailureMessage kKey = FailureMessage::Key;
constexpr FailureMessage kDiagnose = FailureMessage::NotInstallerOrDamaged;

// Order matters here. Row 4 (corrupted plus incorrect password) comes before row 7 (corrupted
// alone, first-only), so a wrong password never also reports a corrupted source. The catch-all
// "Error (" row is last and first-only. The table has 14 rows, which is why the header's extra
// rows are 15 and 16.
const Row kRows[] = {
    {"setup files are corrupted or made by", "", false, kDiagnose, ""},
    {"Unpacking failed. This version is not supported", "", true, kKey, kVersionNotSupported},
    {"Signature detected:", "This is not a supported version", true, kKey, kVersionNotSupported},
    {"The source file is corrupted", "incorrect password", false, kKey, kWrongPassword},
    {"Critical error: Incorrect password specified", "", false, kKey, kWrongPassword},
    {"file is encrypted but no password has been specified", "", false, kKey, kNoPasswordGiven},
    {"The source file is corrupted", "", true, kKey, kSourceFileCorrupted},
    {"Could not find a necessary file", "", false, kKey, kNextSliceNotFound},
    {"Error (EAccessViolation)", "", false, kDiagnose, ""},
    {"Can not open or read the specified file", "", false, kKey, kCannotReadFile},
    {"Error (EOutOfMemory)", "", false, kDiagnose, ""},
    {"Setup was unable to create the directory", "", false, FailureMessage::CannotCreateDirectory, ""},
    // The installer's own checksums failed: a damaged copy, never a foreign file.
    {"Critical error: The setup files are corrupted", "", false, kKey, kInstallerDamaged},
    {"Error (", "", true, kKey, kUnknownUnpackerError},
};

std::string LineAt(std::string_view text, std::size_t at) {
  // The row texts hold no line break, so rfind finds the break before the match, or npos on the
  // first line.
  const std::size_t begin = text.rfind('\n', at);
  const std::size_t start = begin == std::string_view::npos ? 0 : begin + 1;
  // With no later break, npos minus start is huge and substr clamps it, so the last line needs no
  // trailing break.
  std::string_view line = text.substr(start, text.find('\n', at) - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

bool Contains(std::string_view output, std::string_view text) {
  return output.find(text) != std::string_view::npos;
}

}  // namespace

std::vector<Failure> FindFailures(std::string_view output) {
  const std::string messages = UnpackerMessageLines(output);
  std::vector<Failure> found;
  int rowNumber = 0;
  for (const Row& row : kRows) {
    ++rowNumber;
    // The first-only test looks at matches found so far, so it depends on table order.
    if (row.firstOnly && !found.empty()) continue;
    if (!Contains(messages, row.text)) continue;
    if (!row.alsoText.empty() && !Contains(messages, row.alsoText)) continue;
    // The stored line holds the first occurrence of row.text, never that of alsoText.
    found.push_back({rowNumber, row.kind, std::string(row.key), LineAt(messages, messages.find(row.text))});
  }
  return found;
}

std::string AbnormalEndText(int endSignal, int exitCode) {
  // A positive signal wins and the exit code is then ignored: (9, 0) gives "ended by signal 9".
  const std::string how = endSignal > 0 ? "it was ended by signal " + std::to_string(endSignal)
                                        : "it ended with exit code " + std::to_string(exitCode);
  return "The unpacker did not finish its work: " + how + ". What it printed is incomplete.";
}

std::string OutputTooLargeText(std::size_t keptBytes) {
  // Whole MiB, rounded down. For example, 16777216 bytes gives 16, and anything under 1 MiB gives
  // 0.
  return "The unpacker printed more than " + std::to_string(keptBytes / (1024 * 1024)) +
         " MB; it was ended and its output is not used.";
}

}  // namespace tavrix
