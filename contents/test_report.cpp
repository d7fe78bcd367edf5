/*
 * Turns the unpacker's test-run output into a TestReport by reading it line by line. A "#" line
 * followed by a digit counts a file and makes its path the current one. A corruption or
 * missing-password line marks a file damaged: the path the line names when it has one, otherwise
 * the current file. "Critical error: " lines are kept whole.
 */
#include "contents/test_report.h"

#include <algorithm>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The path a damage line names: after "corrupted: " or "corrupted (cause): ".
std::string NamedPath(std::string_view line, std::size_t after) {
  // For "...corrupted (cause): dir/a.txt", after points at the blank before "(", so the bracket
  // part is skipped to its ")" and the same ": " test then serves both forms. A line with neither
  // form yields an empty path, and the caller falls back to the current file.
  std::size_t at = after;
  if (at < line.size() && line[at] == ' ' && at + 1 < line.size() && line[at + 1] == '(') {
    const std::size_t close = line.find("): ", at);
    if (close == std::string_view::npos) return {};
    at = close + 1;
  }
  if (line.substr(at, 2) != ": ") return {};
  return std::string(line.substr(at + 2));
}

}  // namespace

TestReport ParseTestOutput(std::string_view output) {
  constexpr std::string_view kCorrupted = "Error: The source file is corrupted";
  TestReport report;
  std::string current;  // the file under way
  // A linear search drops duplicates, so each path appears once, in first-found order. An empty
  // path is ignored: there is no current file yet, or its "#" line had no blank.
  auto damaged = [&](std::string path) {
    if (path.empty()) return;
    if (std::find(report.damaged.begin(), report.damaged.end(), path) == report.damaged.end())
      report.damaged.push_back(std::move(path));
  };
  for (const std::string& line : SplitLines(output)) {
    // A "#" followed by a digit starts a file, and the path is everything after the first blank,
    // so "#12 dir/a.dll" gives "dir/a.dll".
    if (line.size() > 1 && line[0] == '#' && line[1] >= '0' && line[1] <= '9') {
      const std::size_t blank = line.find(' ');
      ++report.tested;
      current = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    } else if (StartsWith(line, kCorrupted)) {
      std::string path = NamedPath(line, kCorrupted.size());
      damaged(path.empty() ? current : path);
    } else if (line.find("file is encrypted but no password has been specified") != std::string::npos) {
      damaged(current);
    } else if (StartsWith(line, "Critical error: ")) {
      report.critical.push_back(line);
    }
  }
  return report;
}

}  // namespace tavrix
