// JSON string literals for the commands' --json output.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace tavrix::cli {

// text as a quoted JSON string; control characters escaped, other bytes kept as they are.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

inline const char* JsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace tavrix::cli
