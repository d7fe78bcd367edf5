// Standard output in large blocks, flushed often enough that a reader sees progress.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::innounp {

class Console {
 public:
  Console();
  ~Console() { Flush(); }
  void Line(std::string_view text);
  // A failure in the tool's generic shape: Error (<class>) "<message>" at address <hex>.
  void Error(std::string_view exceptionClass, std::string_view message);
  void Flush();
  // Asks on the console; nothing when standard input has ended.
  std::optional<std::string> Ask(std::string_view question);

 private:
  std::chrono::steady_clock::time_point lastFlush_;
};

}  // namespace tavrix::innounp
