// The unpacker's known failure texts and the messages they lead to.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// What a recognised failure tells the user. Two kinds need facts the table cannot know:
// whether the file is an installer at all, and whether the user has administrator rights.
enum class FailureMessage {
  Key,                   // the language key in messageKey
  NotInstallerOrDamaged, // Msg46 when the file is no installer, else Msg60
  CannotCreateDirectory, // Msg55 for an administrator, else Msg56
};

struct Failure {
  int row = 0;  // 1-based row of the table, in test order
  FailureMessage kind = FailureMessage::Key;
  std::string messageKey;  // for FailureMessage::Key
  std::string line;        // the message line that holds the row's text
};

// Every row that applies to the output, in table order. Texts are compared exactly, with
// letter case, and only on the unpacker's own message lines: listing rows and the names of
// "#N name" lines are data (a file may be called "Error (1).txt"). A "first only" row
// applies only when no earlier row matched.
std::vector<Failure> FindFailures(std::string_view output);

// Failures of a run that printed no known failure text, numbered after the table's rows.
constexpr int kAbnormalEndRow = 15;     // ended by a signal or with a non-zero status
constexpr int kOutputTooLargeRow = 16;  // more output than a run keeps

// The fixed text for a run that ended abnormally: by a signal, or with an exit code.
std::string AbnormalEndText(int endSignal, int exitCode);
std::string OutputTooLargeText(std::size_t keptBytes);

}  // namespace tavrix
