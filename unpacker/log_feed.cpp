/*
 * LogFeed passes complete lines from NewLines to the log and charges each line its length plus one
 * byte for the break. When a batch would cross the byte or line limit, it cuts there, adds a note
 * and delivers nothing more. LogTail is the fallback once the feed is exhausted. It keeps the
 * output's last part within both limits, after a note of the dropped bytes.
 */
#include "unpacker/log_feed.h"

namespace tavrix {

namespace {

std::string DroppedNote(std::size_t bytes) {
  return "[" + std::to_string(bytes) + " bytes of earlier output are not shown]";
}

}  // namespace

std::vector<std::string> LogFeed::Spend(std::vector<std::string> lines) {
  std::size_t taken = 0;
  for (; taken < lines.size(); ++taken) {
    // The first line that would cross either limit stops the batch. With a 2-line budget and 3 new
    // lines, two pass and the third is replaced by the note.
    if (count_ + 1 > budget_.lines || bytes_ + lines[taken].size() + 1 > budget_.bytes) break;
    ++count_;
    bytes_ += lines[taken].size() + 1;
  }
  if (taken < lines.size()) {
    lines.resize(taken);
    lines.push_back("[more output than the log keeps: its last part follows when the unpacker ends]");
    exhausted_ = true;
  }
  return lines;
}

std::vector<std::string> LogFeed::TakeComplete(std::string_view output) {
  if (exhausted_) return {};
  return Spend(lines_.TakeComplete(output));
}

std::vector<std::string> LogFeed::TakeRest(std::string_view output) {
  if (exhausted_) return {};
  return Spend(lines_.TakeRest(output));
}

std::string LogTail(std::string_view output, LogBudget budget) {
  // The byte limit sets the first start, and the line count below can only move it later.
  std::size_t start = output.size() > budget.bytes ? output.size() - budget.bytes : 0;
  // At most the budget's lines: count line breaks back from the end (a final one ends the
  // last line and opens none).
  std::size_t end = output.size();
  if (end > 0 && output[end - 1] == '\n') --end;
  std::size_t lines = 1;
  for (std::size_t i = end; i > start; --i) {
    if (output[i - 1] != '\n') continue;
    if (lines == budget.lines) {
      start = i;
      break;
    }
    ++lines;
  }
  // When neither limit cut anything, the output is returned with no note.
  if (start == 0) return std::string(output);
  // Begin at a line's start.
  if (output[start - 1] != '\n') {
    const std::size_t next = output.find('\n', start);
    // If the next break is missing or is the output's last character, start stays mid-line rather
    // than leaving nothing.
    if (next != std::string_view::npos && next + 1 < output.size()) start = next + 1;
  }
  // The note counts every byte before start, including the partial line skipped above.
  std::string tail = DroppedNote(start) + "\n";
  tail.append(output.substr(start));
  return tail;
}

}  // namespace tavrix
