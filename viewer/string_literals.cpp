/*
 * Builds the strings list one row per line, sorts it by either column, and makes clipboard text
 * from it. Rows keep their quotes, which LiteralValue strips, and CopyAllText skips the empty
 * literal.
 */
#include "viewer/string_literals.h"

#include <algorithm>

#include "viewer/jump_sections.h"

namespace tavrix {

std::vector<StringRow> FindStringLiterals(std::string_view text) {
  std::vector<StringRow> rows;
  ForEachLine(text, [&](int index, std::string_view line) {
    const std::size_t open = line.find("['");
    if (open != std::string_view::npos) {
      // Both searches start at the line's beginning, so a "']" before the "['" fails the test
      // below. In "x['ab']" open is 1 and close is 5, and the substring of length 4 from 2 is
      // "'ab'".
      const std::size_t close = line.find("']");
      // open + 1 and close are the quotes; both must be distinct characters.
      if (close != std::string_view::npos && open + 1 < close)
        rows.push_back({index, std::string(line.substr(open + 1, close - open))});
    }
    return true;
  });
  return rows;
}

void SortStringRows(std::vector<StringRow>& rows, StringColumn column, bool ascending) {
  auto less = [column](const StringRow& a, const StringRow& b) {
    return column == StringColumn::Line ? a.line < b.line : a.literal < b.literal;
  };
  // Descending order swaps the arguments rather than negating, so equal keys still compare
  // unordered and stable_sort keeps their order.
  if (ascending)
    std::stable_sort(rows.begin(), rows.end(), less);
  else
    std::stable_sort(rows.begin(), rows.end(), [&](const StringRow& a, const StringRow& b) { return less(b, a); });
}

bool CanCopyLiteral(const StringRow& row) { return row.literal.size() > 2; }

std::string LiteralValue(const StringRow& row) {
  return row.literal.size() >= 2 ? row.literal.substr(1, row.literal.size() - 2) : std::string();
}

std::string CopyAllText(const std::vector<StringRow>& rows) {
  std::string text;
  for (const StringRow& row : rows)
    if (CanCopyLiteral(row)) text += LiteralValue(row) + "\r\n";
  return text;
}

}  // namespace tavrix
