// The strings list: the first literal written between "['" and "']" on each line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

struct StringRow {
  std::int64_t line = 0;  // 0-based line of the text
  std::string literal;    // with its enclosing single quotes
};

// One row per line whose first "['" comes before its first "']" with at least the quotes
// between them.
std::vector<StringRow> FindStringLiterals(std::string_view text);

enum class StringColumn { Line, String };
// Line compares numbers, String compares bytes (case-sensitive); equal keys keep their order.
void SortStringRows(std::vector<StringRow>& rows, StringColumn column, bool ascending);

// The literal without its quotes; the empty literal '' is never copied.
bool CanCopyLiteral(const StringRow& row);
std::string LiteralValue(const StringRow& row);
// Every copyable value, each followed by CR LF.
std::string CopyAllText(const std::vector<StringRow>& rows);

}  // namespace tavrix
