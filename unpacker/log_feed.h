// What of a run's output reaches the log window: complete lines as they come while the
// log shows, up to a budget, and otherwise the last part of the output with a note of
// what was left out, so a flood costs the log bounded time and memory.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "unpacker/output_lines.h"

namespace tavrix {

struct LogBudget {
  std::size_t bytes = 16 * 1024 * 1024;
  std::size_t lines = 200000;
};

class LogFeed {
 public:
  explicit LogFeed(LogBudget budget = {}) : budget_(budget) {}

  // The complete new lines of the output. Once the budget is spent: one note, then none.
  std::vector<std::string> TakeComplete(std::string_view output);
  // ... and the unfinished last line as well.
  std::vector<std::string> TakeRest(std::string_view output);
  // The budget ran out: the log must be given the output's last part instead.
  bool Exhausted() const { return exhausted_; }

 private:
  std::vector<std::string> Spend(std::vector<std::string> lines);

  LogBudget budget_;
  NewLines lines_;
  std::size_t bytes_ = 0;
  std::size_t count_ = 0;
  bool exhausted_ = false;
};

// The whole output when it fits the budget; else its last lines that do, starting at a
// line's start, after a first line saying how much earlier output was dropped.
std::string LogTail(std::string_view output, LogBudget budget = {});

}  // namespace tavrix
