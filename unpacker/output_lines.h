// Incremental views of the unpacker's growing output: complete new lines for the log, the
// count of "#"-digit progress marks, the output kept for the parsers, and which lines are
// the unpacker's own messages rather than data. All linear in the size of the output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Hands out each complete line of an accumulated text once. It keeps the position of the
// first character not yet handed out, and how far it looked for a line break, so every
// byte is looked at once however the text arrives in chunks.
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
  std::size_t searched_ = 0;  // no line break before this
};

// Counts the progress marks over a stream of chunks: "#" followed by a decimal digit at
// the start of a line ("#12 {app}\name"). A "#" inside a name is data, not a mark. A mark
// split between two chunks ("...\n#" then "1...") counts once, in the chunk with the digit.
class ProgressMarks {
 public:
  std::int64_t Count(std::string_view chunk);

 private:
  bool atLineStart_ = true;
  bool pendingHash_ = false;  // the previous chunk ended with a "#" that starts a line
};

// The output a run keeps for its caller. A line longer than the line bound keeps only its
// start (no path comes near it; a flood without line breaks stays small), and once the
// whole would pass the total bound nothing more is kept and the run counts as overflowed.
class KeptOutput {
 public:
  static constexpr std::size_t kMaxLine = 64 * 1024;
  static constexpr std::size_t kMaxTotal = 256 * 1024 * 1024;

  explicit KeptOutput(std::size_t maxLine = kMaxLine, std::size_t maxTotal = kMaxTotal)
      : maxLine_(maxLine), maxTotal_(maxTotal) {}
  // Appends a chunk and returns the part of it that was kept.
  std::string_view Append(std::string_view chunk);
  std::string& Text() { return text_; }
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }
  bool Overflowed() const { return overflowed_; }

 private:
  std::size_t maxLine_, maxTotal_;
  std::string text_;
  std::size_t lineLength_ = 0;  // of the unfinished last line
  bool overflowed_ = false;
};

// Lines that are data rather than the unpacker's own messages: rows of a verbose listing
// ("     12345  2015.03.01 10:20  {app}\x.txt"), "#N name" lines of an extraction and
// "Reading slice <path>" lines. Names and paths in them may hold any text at all.
bool IsDataLine(std::string_view line);
// The output without its data lines: the unpacker's messages, one per line.
std::string UnpackerMessageLines(std::string_view output);

}  // namespace tavrix
