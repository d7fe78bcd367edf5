/*
 * Reads unpacker output as it arrives. NewLines hands out each line once across repeated reads of
 * the same growing text, and ProgressMarks counts "#digit" line starts across chunks. KeptOutput
 * stores output with capped line and total lengths. IsDataLine and UnpackerMessageLines separate
 * data lines (progress marks, slice reads, listing rows) from the unpacker's messages, which the
 * failure table reads.
 */
#include "unpacker/output_lines.h"

#include <algorithm>

namespace tavrix {

namespace {

std::string LineWithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "yyyy.mm.dd hh:mm"
bool IsStamp(std::string_view text) {
  constexpr std::string_view kShape = "dddd.dd.dd dd:dd";
  if (text.size() < kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
  }
  return true;
}

// Blanks, a size, two blanks, a stamp, two blanks, then the path.
bool IsListingRow(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos || !IsDigit(line[i])) return false;
  while (i < line.size() && IsDigit(line[i])) ++i;
  line.remove_prefix(i);
  if (line.substr(0, 2) != "  ") return false;
  line.remove_prefix(2);
  // IsStamp has confirmed at least 16 characters, and substr past the end gives a short string
  // rather than "  ". For example, "  1024  2020.01.02 03:04  app\a.txt" passes.
  return IsStamp(line) && line.substr(16, 2) == "  ";
}

}  // namespace

std::vector<std::string> NewLines::TakeComplete(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    // searched_ skips the unfinished tail already scanned, so each call must pass the same output,
    // only longer.
    const std::size_t end = text.find('\n', std::max(position_, searched_));
    if (end == std::string_view::npos) {
      searched_ = text.size();
      break;
    }
    lines.push_back(LineWithoutCr(text.substr(position_, end - position_)));
    position_ = end + 1;
  }
  return lines;
}

std::vector<std::string> NewLines::TakeRest(std::string_view text) {
  std::vector<std::string> lines = TakeComplete(text);
  if (position_ < text.size()) {
    lines.push_back(LineWithoutCr(text.substr(position_)));
    position_ = text.size();
  }
  // After the rest is taken, the search restarts at the new position.
  searched_ = position_;
  return lines;
}

std::int64_t ProgressMarks::Count(std::string_view chunk) {
  std::int64_t count = 0;
  for (const char c : chunk) {
    // The flags carry over between chunks, so a '#' ending one chunk and a digit starting the next
    // still count. "#1 x" counts 1, while "a#1" counts nothing.
    if (pendingHash_ && IsDigit(c)) ++count;
    pendingHash_ = atLineStart_ && c == '#';
    atLineStart_ = c == '\n';
  }
  return count;
}

std::string_view KeptOutput::Append(std::string_view chunk) {
  const std::size_t before = text_.size();
  while (!chunk.empty() && !overflowed_) {
    const std::size_t lineEnd = chunk.find('\n');
    const std::size_t length = lineEnd == std::string_view::npos ? chunk.size() : lineEnd;
    // Characters of a line beyond maxLine_ are dropped, but its line break is still kept.
    const std::size_t room = maxLine_ > lineLength_ ? maxLine_ - lineLength_ : 0;
    const std::size_t kept = std::min(room, length);
    const std::size_t ending = lineEnd == std::string_view::npos ? 0 : 1;
    // Once the total would pass maxTotal_, storing stops for good, and later calls return an empty
    // view.
    if (text_.size() + kept + ending > maxTotal_) {
      overflowed_ = true;
      break;
    }
    text_.append(chunk.substr(0, kept));
    if (ending) {
      text_ += '\n';
      lineLength_ = 0;
    } else {
      lineLength_ += kept;
    }
    chunk.remove_prefix(length + ending);
  }
  // Only what this call added is returned.
  return std::string_view(text_).substr(before);
}

bool IsDataLine(std::string_view line) {
  if (line.size() >= 2 && line[0] == '#' && IsDigit(line[1])) return true;
  if (line.substr(0, 14) == "Reading slice ") return true;
  return IsListingRow(line);
}

std::string UnpackerMessageLines(std::string_view output) {
  std::string messages;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    // A final line with no break is taken whole; a trailing '\r' stays in the message text.
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    if (IsDataLine(line)) continue;
    messages.append(line);
    messages += '\n';
  }
  return messages;
}

}  // namespace tavrix
