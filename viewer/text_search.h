// Counting matches in the viewer's text and keeping the search history.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

struct SearchOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

// Non-overlapping occurrences of needle in text, left to right, as the editor's own search
// finds them: without match case the letters A to Z match either case; a whole word has no
// word character (letter, digit, "_" or a byte from 0x80) right before or after it.
std::int64_t CountMatches(std::string_view text, std::string_view needle, SearchOptions options);

// The search box's history: newest first, at most 12 items. A text that is blank or already
// listed (letter case ignored) leaves the history as it is.
constexpr std::size_t kSearchHistoryLimit = 12;
void AddToSearchHistory(std::vector<std::string>& history, const std::string& text);

}  // namespace tavrix
