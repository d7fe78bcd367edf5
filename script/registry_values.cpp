#include "script/registry_values.h"

#include <cstdio>
#include <optional>

#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

// Hex digits are written in upper case throughout, one case for every value type.
std::string Hex(std::uint64_t value, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text(std::size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[std::size_t(i)] = kDigits[value & 15];
  return text;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned HexValue(char c) {
  return c <= '9' ? unsigned(c - '0') : unsigned(AsciiLower(c) - 'a' + 10);
}

std::string BlanksToCommas(std::string_view text) { return ReplaceAll(text, " ", ","); }

// "xx,xx,...": every byte of the text.
std::string HexBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    if (!out.empty()) out += ',';
    out += Hex(static_cast<unsigned char>(c), 2);
  }
  return out;
}

// The bytes of binary data in the form the compiler reads: two hex digits a byte, bytes
// separated by blanks. Nothing for any other text.
std::optional<std::string> ScriptBinaryBytes(std::string_view text) {
  std::string bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || !IsHexDigit(text[i]) || !IsHexDigit(text[i + 1]) ||
        (i + 2 < text.size() && text[i + 2] != ' '))
      return std::nullopt;
    bytes += static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
    i += 2;
  }
  return bytes;
}

// The text (in the script's 8-bit code page) as UTF-16LE code units, the form the
// registry keeps strings in. A byte that is no part of a UTF-8 sequence stands for the
// character of its own number.
std::u16string Utf16Units(std::string_view text) {
  const std::string& ansi = platform::SystemCodePages().ansi;
  const std::string utf8 = EqualsNoCase(ansi, "UTF-8") ? std::string(text) : platform::ConvertText(text, ansi, "UTF-8");
  std::u16string units;
  units.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t length =
        b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      units.push_back(b);
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      units.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(char16_t(code));
    }
    i += length;
  }
  return units;
}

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

std::string BinaryData(std::string_view text) {
  if (const auto bytes = ScriptBinaryBytes(text)) return HexBytes(*bytes);
  return HexBytes(text);
}

std::string MultiStringBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 2) == "{{") {
      out += "{{";
      i += 2;
    } else if (text.substr(i, 7) == "{break}") {
      out += '\0';
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string StringBytesData(std::string_view text, bool multi) {
  if (IsHexByteText(text)) {
    std::string bytes = BlanksToCommas(text);
    for (char& c : bytes) c = (c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c;
    return bytes;
  }
  std::u16string units = Utf16Units(text);
  // A multi-string ends its last string and then the list; the installer adds the first
  // of the two only when the data does not end with a break already.
  if (multi && (units.empty() || units.back() != 0)) units.push_back(0);
  units.push_back(0);
  std::string bytes;
  bytes.reserve(units.size() * 6);
  for (char16_t unit : units) {
    if (!bytes.empty()) bytes += ',';
    bytes += Hex(unit & 0xFF, 2) + "," + Hex(unit >> 8, 2);
  }
  return bytes;
}

std::vector<std::string> RegValueLines(const std::string& name, std::string_view type, const std::string& data) {
  const std::string head = "\"" + name + "\"=";
  const std::string kind = AsciiLower(type);
  if (kind == "string") return {head + "\"" + EscapeRegText(data) + "\""};
  if (kind == "dword") return {head + "dword:" + DwordData(data)};
  if (kind == "qword") return {head + "hex(b):" + QwordData(data)};
  if (kind == "binary") return Wrapped(head, name, "hex:" + BinaryData(data));
  if (kind == "expandsz") return Wrapped(head, name, "hex(2):" + StringBytesData(data, false));
  if (kind == "multisz") return Wrapped(head, name, "hex(7):" + StringBytesData(data, true));
  return {};
}

}  // namespace tavrix
