/*
 * Counts search hits as the editor's search would, and keeps the search box's history.
 * ForEachCandidate finds each next hit and lets its callback return where scanning resumes, so
 * CountMatches can step past a counted match or retry one byte on.
 */
#include "viewer/text_search.h"

#include <algorithm>
#include <functional>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c >= 0x80;
}

// The text's edges count as non-word, so a match at the start or end needs only its other side
// checked.
bool StandsAlone(std::string_view text, std::size_t at, std::size_t length) {
  if (at > 0 && IsWordByte(static_cast<unsigned char>(text[at - 1]))) return false;
  const std::size_t end = at + length;
  return end >= text.size() || !IsWordByte(static_cast<unsigned char>(text[end]));
}

// Calls found(position) for each candidate; the searcher is built once for the needle.
template <typename Found>
void ForEachCandidate(std::string_view text, std::string_view needle, bool matchCase, Found found) {
  if (matchCase) {
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto it = text.begin();
    while (true) {
      auto hit = std::search(it, text.end(), searcher);
      if (hit == text.end()) return;
      const std::size_t at = static_cast<std::size_t>(hit - text.begin());
      it = text.begin() + static_cast<std::ptrdiff_t>(found(at));
    }
  }
  const std::string lowered = AsciiLower(needle);
  auto equal = [](char a, char b) { return AsciiLower(a) == b; };
  auto it = text.begin();
  while (true) {
    auto hit = std::search(it, text.end(), lowered.begin(), lowered.end(), equal);
    if (hit == text.end()) return;
    const std::size_t at = static_cast<std::size_t>(hit - text.begin());
    it = text.begin() + static_cast<std::ptrdiff_t>(found(at));
  }
}

}  // namespace

std::int64_t CountMatches(std::string_view text, std::string_view needle, SearchOptions options) {
  if (needle.empty()) return 0;
  std::int64_t count = 0;
  ForEachCandidate(text, needle, options.matchCase, [&](std::size_t at) {
    // A hit inside a longer word resumes one byte on. In "aa a" the needle "a" is rejected at 0
    // and 1 and counted at 3, for 1.
    if (options.wholeWord && !StandsAlone(text, at, needle.size())) return at + 1;
    ++count;
    return at + needle.size();
  });
  return count;
}

void AddToSearchHistory(std::vector<std::string>& history, const std::string& text) {
  if (TrimControl(text).empty()) return;
  for (const std::string& item : history)
    if (EqualsNoCase(item, text)) return;
  // A full history is cut to 11, so the new text at the front makes 12.
  if (history.size() >= kSearchHistoryLimit) history.resize(kSearchHistoryLimit - 1);
  history.insert(history.begin(), text);
}

}  // namespace tavrix
