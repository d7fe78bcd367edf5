/*
 * Text helpers over string_view: replacement with or without letter case, path and subkey shaping,
 * the language-name list, integer parsing and brace matching. Each function only reads its input
 * and returns a new value. The two replacers share one loop that takes the search function as a
 * parameter.
 */
#include "script/script_text.h"

#include <algorithm>

#include "core/ascii_text.h"

namespace tavrix {

namespace {

template <typename Find>
std::string ReplaceEvery(std::string_view text, std::string_view what, std::string_view with, Find find) {
  // An empty what would match at every position without advancing, so the text comes back
  // unchanged.
  if (what.empty()) return std::string(text);
  std::string result;
  std::size_t from = 0;
  // The next search starts after the replaced match, so matches never overlap: ReplaceAll("aaa",
  // "aa", "b") gives "ba".
  for (std::size_t at = find(text, what, 0); at != std::string_view::npos; at = find(text, what, from)) {
    result.append(text.substr(from, at - from));
    result.append(with);
    from = at + what.size();
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace

std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  return ReplaceEvery(text, what, with, [](std::string_view t, std::string_view w, std::size_t from) {
    return FindNoCase(t, w, from);
  });
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  return ReplaceEvery(text, what, with, [](std::string_view t, std::string_view w, std::size_t from) {
    return t.find(w, from);
  });
}

std::string DecodeBraceEscapes(std::string_view text) {
  return ReplaceAllNoCase(ReplaceAllNoCase(text, "%7B", "{"), "%7D", "}");
}

std::string StripInvalidFileNameChars(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (std::string_view("\"*/:<>?\\|").find(c) == std::string_view::npos) result += c;
  return result;
}

std::string LastPathComponent(std::string_view path) {
  std::string_view body = path;
  if (!body.empty() && body.back() == '\\') body.remove_suffix(1);
  const std::size_t slash = body.rfind('\\');
  return std::string(slash == std::string_view::npos ? body : body.substr(slash + 1));
}

bool Occurs(std::string_view needle, std::string_view text) {
  return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool LastWordContained(std::string_view a, std::string_view b) {
  const std::size_t blank = a.rfind(' ');
  if (blank == std::string_view::npos) return false;
  return Occurs(a.substr(blank + 1), b);
}

std::string NormalizeSubkey(std::string_view key) {
  if (key.empty()) return {};
  std::string full = key.front() == '\\' ? std::string(key) : "\\" + std::string(key);
  if (full.back() == '\\') full.pop_back();
  return ReplaceAll(full, "\\\\", "\\");
}

std::string JoinMessageArgs(std::string_view message, std::string_view args) {
  std::string joined(TrimControl(message));
  joined += ' ';
  joined += TrimControl(args);
  return std::string(TrimControl(joined));
}

std::vector<std::string> LanguageItems(std::string_view languageNames) {
  std::vector<std::string> items;
  while (!languageNames.empty()) {
    const std::size_t end = languageNames.find(';');
    const std::string_view item = languageNames.substr(0, end);
    // An empty item ends the list, so "a;;b" yields only a.
    if (item.empty()) break;
    items.emplace_back(item);
    if (end == std::string_view::npos) break;
    languageNames.remove_prefix(end + 1);
  }
  return items;
}

std::optional<std::int64_t> ParseScriptInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  if (!text.empty() && text.front() == '$') {
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  } else {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      const unsigned digit = unsigned(c - '0');
      // Checks value * 10 + digit against INT64_MAX before multiplying, with one more allowed when
      // negative, so -9223372036854775808 parses.
      if (value > (std::uint64_t(INT64_MAX) + (negative ? 1 : 0) - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
    // Negation is done in unsigned arithmetic, which keeps the smallest int64 from overflowing.
    return negative ? std::int64_t(~value + 1) : std::int64_t(value);
  }
  // Sixteen hex digits fill exactly 64 bits, so no overflow check is needed; $FFFFFFFFFFFFFFFF
  // reads as -1.
  if (text.empty() || text.size() > 16) return std::nullopt;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
    else return std::nullopt;
    value = (value << 4) | digit;
  }
  return std::int64_t(negative ? ~value + 1 : value);
}

std::string WithoutTrailingSeparator(std::string_view folder) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.remove_suffix(1);
  return std::string(folder);
}

std::string_view BraceConstantAt(std::string_view text, std::size_t start) {
  int depth = 0;
  // Example: "{cm:a,{x}}b" from 0 returns "{cm:a,{x}}". A character other than a brace at start
  // comes back alone.
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}') --depth;
    if (depth == 0) return text.substr(start, i - start + 1);
  }
  return text.substr(start);
}

}  // namespace tavrix
