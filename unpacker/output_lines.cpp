#include "unpacker/output_lines.h"

namespace tavrix {

namespace {

std::string LineWithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> NewLines::TakeComplete(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    std::size_t end = text.find('\n', position_);
    if (end == std::string_view::npos) break;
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
  return lines;
}

std::int64_t ProgressMarks::Count(std::string_view chunk) {
  if (chunk.empty()) return 0;
  std::int64_t count = 0;
  if (pendingHash_ && IsDigit(chunk.front())) ++count;
  for (std::size_t i = 0; i + 1 < chunk.size(); ++i) {
    if (chunk[i] == '#' && IsDigit(chunk[i + 1])) ++count;
  }
  pendingHash_ = chunk.back() == '#';
  return count;
}

}  // namespace tavrix
