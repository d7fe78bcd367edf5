/*
 * Compares installer names with only A-Z folded to lower case; every other byte compares as it is.
 * MaskMatches adds '*' and '?' to the same comparison.
 */
#include "package/mask.h"

namespace tavrix::package {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Greedy matching with one backtrack point: on a mismatch, the latest '*' takes one more character
// and matching resumes after it. With "*.dll" on "a.b.dll" the star first takes nothing, fails at
// 'a', and then grows until ".dll" remains.
bool MaskMatches(std::string_view mask, std::string_view text) {
  std::size_t m = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (m < mask.size() && mask[m] != '*' && (mask[m] == '?' || Lower(mask[m]) == Lower(text[t]))) {
      ++m;
      ++t;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = t;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace tavrix::package
