/*
 * Keeps the texts in effect in one map. The constructor and Reset fill it from the built-in table,
 * Set overwrites it key by key, and Get falls back to the key itself. FillPattern and PatternMarks
 * both recognise only "%s" and "%%", so any pattern PatternMarks counts without returning -1 is
 * one FillPattern can fill.
 */
#include "settings/language_texts.h"

#include <vector>

#include "settings/builtin_texts.h"

namespace tavrix {

LanguageTexts::LanguageTexts() { Reset(); }

void LanguageTexts::Reset() {
  // Clearing first drops keys that Set added but the built-in table lacks, so none of them survive
  // a Reset.
  texts_.clear();
  for (const auto& [key, text] : BuiltInTexts()) texts_.emplace(key, text);
}

std::string LanguageTexts::Get(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string(key) : it->second;
}

void LanguageTexts::Set(std::string_view key, std::string text) {
  texts_.insert_or_assign(std::string(key), std::move(text));
}

bool LanguageTexts::Has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::vector<std::string_view> args(values);
  std::size_t next = 0;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' at the very end, or before any other character, is copied as plain text: "50%x" comes
    // out as "50%x".
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 's') {
        if (next < args.size()) out += args[next];
        // next advances even past the last value, so every later mark is left empty.
        ++next;
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

int PatternMarks(std::string_view pattern) {
  int marks = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 >= pattern.size()) return -1;
    if (pattern[i + 1] == 's') ++marks;
    else if (pattern[i + 1] != '%') return -1;
    ++i;
  }
  return marks;
}

}  // namespace tavrix
