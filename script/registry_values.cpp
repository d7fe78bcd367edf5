#include "script/registry_values.h"

#include <cstdio>

#include "core/ascii_text.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

std::string Hex(std::uint64_t value, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text(std::size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[std::size_t(i)] = kDigits[value & 15];
  return text;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string BlanksToCommas(std::string_view text) { return ReplaceAll(text, " ", ","); }

// Cuts data after commas once a line would reach 74 characters (the first line counts the
// value name too); continuation lines begin with two blanks, all but the last end with "\".
std::vector<std::string> Wrapped(const std::string& head, const std::string& name, const std::string& data) {
  if (name.size() + 3 + data.size() <= 80) return {head + data};
  std::vector<std::string> lines;
  std::string piece;
  std::size_t offset = name.size();
  for (char c : data) {
    piece += c;
    if (c == ',' && piece.size() + offset >= 74) {
      lines.push_back((lines.empty() ? head : std::string()) + piece + "\\");
      piece = "  ";
      offset = 0;
    }
  }
  lines.push_back((lines.empty() ? head : std::string()) + piece);
  return lines;
}

}  // namespace

std::string EscapeRegText(std::string_view text) {
  std::size_t pairs = 0;
  for (std::size_t at = text.find("\"\""); at != std::string_view::npos; at = text.find("\"\"", at + 2)) ++pairs;
  const std::string quoted = pairs % 2 == 0 ? ReplaceAll(text, "\"\"", "\\\"") : std::string(text);
  if (quoted.find('\\') == std::string::npos) return quoted;
  std::string escaped;
  escaped.reserve(quoted.size() + 8);
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    escaped += quoted[i];
    if (quoted[i] != '\\') continue;
    const bool before = i > 0 && quoted[i - 1] == '\\';
    const bool after = i + 1 < quoted.size() && (quoted[i + 1] == '\\' || quoted[i + 1] == '"');
    if (!before && !after) escaped += '\\';
  }
  return escaped;
}

std::string DwordData(std::string_view text) {
  const auto number = ParseScriptInteger(text);
  return number ? Hex(std::uint64_t(*number) & 0xFFFFFFFFu, 8) : std::string(text);
}

std::string QwordData(std::string_view text) {
  const auto number = ParseScriptInteger(text);
  if (!number) return std::string(text);
  const std::string digits = Hex(std::uint64_t(*number), 16);
  std::string bytes;
  for (int i = 14; i >= 0; i -= 2) {
    bytes += digits.substr(std::size_t(i), 2);
    if (i > 0) bytes += ',';
  }
  return bytes;
}

bool IsHexByteText(std::string_view text) {
  if (text.size() < 3) return false;
  for (char c : text)
    if (c != ' ' && !IsHexDigit(c)) return false;
  for (std::size_t position = 3; position == 3 || position < text.size(); position += 3)
    if (text[position - 1] != ' ') return false;
  return true;
}

std::string StringBytesData(std::string_view text, bool multi) {
  if (IsHexByteText(text)) return BlanksToCommas(text);
  std::string bytes;
  bytes.reserve(text.size() * 6 + 12);
  for (char c : text) bytes += Hex(static_cast<unsigned char>(c), 2) + ",00,";
  bytes += multi ? "00,00,00,00" : "00,00";
  return bytes;
}

std::vector<std::string> RegValueLines(const std::string& name, std::string_view type, const std::string& data) {
  const std::string head = "\"" + name + "\"=";
  const std::string kind = AsciiLower(type);
  if (kind == "string") return {head + "\"" + EscapeRegText(data) + "\""};
  if (kind == "dword") return {head + "dword:" + DwordData(data)};
  if (kind == "qword") return {head + "hex(b):" + QwordData(data)};
  if (kind == "binary") return Wrapped(head, name, "hex:" + BlanksToCommas(data));
  if (kind == "expandsz") return Wrapped(head, name, "hex(2):" + StringBytesData(data, false));
  if (kind == "multisz") return Wrapped(head, name, "hex(7):" + StringBytesData(data, true));
  return {};
}

}  // namespace tavrix
