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
};

// Every row that applies to the output, in table order. Texts are compared exactly, with
// letter case. A "first only" row applies only when no earlier row matched.
std::vector<Failure> FindFailures(std::string_view output);

}  // namespace tavrix
