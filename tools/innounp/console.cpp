/*
 * Writes lines to stdout through a 64 KiB fully buffered stream and flushes only when 50 ms have
 * passed since the last flush, so output is batched yet regularly visible; Flush and Ask flush at
 * once.
 */
#include "innounp/console.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace tavrix::innounp {

namespace {
constexpr auto kFlushInterval = std::chrono::milliseconds(50);
}

Console::Console() : lastFlush_(std::chrono::steady_clock::now()) {
  static char buffer[1 << 16];
  // setvbuf must precede any other use of stdout, and the static buffer outlives every Console.
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void Console::Line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  const auto now = std::chrono::steady_clock::now();
  // The check runs only when a line is written, so the last lines wait for Flush or the
  // destructor.
  if (now - lastFlush_ >= kFlushInterval) {
    std::fflush(stdout);
    lastFlush_ = now;
  }
}

void Console::Error(std::string_view exceptionClass, std::string_view message) {
  Line("Error (" + std::string(exceptionClass) + ") \"" + std::string(message) + "\" at address 00000000");
}

void Console::Flush() {
  std::fflush(stdout);
  lastFlush_ = std::chrono::steady_clock::now();
}

std::optional<std::string> Console::Ask(std::string_view question) {
  std::fwrite(question.data(), 1, question.size(), stdout);
  Flush();
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::fputc('\n', stdout);
    return std::nullopt;
  }
  // A trailing carriage return from a CRLF input line is dropped.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

}  // namespace tavrix::innounp
