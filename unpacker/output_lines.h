// Incremental views of the unpacker's growing output: complete new lines for the log and
// the count of "#"-digit progress marks, both linear in the size of the output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Hands out each complete line of an accumulated text once. It keeps the position of the
// first character not yet handed out, so every byte is looked at once however the text
// arrives in chunks.
class NewLines {
 public:
  // The complete lines (ended by LF; a CR before it is dropped) after the position.
  std::vector<std::string> TakeComplete(std::string_view text);
  // Whatever follows the last line break: an unfinished last line, or nothing.
  std::vector<std::string> TakeRest(std::string_view text);
  // True when nothing of a non-empty text was handed out yet.
  bool NothingTaken() const { return position_ == 0; }

 private:
  std::size_t position_ = 0;
};

// Counts "#" followed by a decimal digit over a stream of chunks. A mark split between two
// chunks ("...#" then "1...") counts once, in the chunk that brings the digit.
class ProgressMarks {
 public:
  std::int64_t Count(std::string_view chunk);

 private:
  bool pendingHash_ = false;  // the previous chunk ended with "#"
};

}  // namespace tavrix
