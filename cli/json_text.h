// The pieces of the commands' --json output (docs/json-schema.md): strings, numbers,
// null, times and the installer's paths in their one form.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "contents/file_entry.h"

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

// The version of the documents' layout, the first member of each: raised when a member
// changes its meaning or goes.
inline constexpr int kJsonSchema = 1;
inline std::string JsonSchemaMember() { return "\"schema\": " + std::to_string(kJsonSchema); }

// Unknown is null, never a stand-in text.
inline std::string JsonNumber(std::optional<std::uint64_t> value) {
  return value ? std::to_string(*value) : std::string("null");
}
inline std::string JsonText(std::string_view text) { return text.empty() ? std::string("null") : JsonString(text); }

// A path inside the installer: backslashes as the installer writes them, or "/" when asked.
inline std::string InstallerPath(std::string_view path, bool slashes) {
  std::string out(path);
  if (slashes)
    for (char& c : out)
      if (c == '\\') c = '/';
  return out;
}

// The listing's time as ISO 8601 in UTC ("2015-03-11T08:27:00Z"): the unpacker prints the
// installer's records (UTC file times) to the minute, so the seconds are always 00. A
// listing without a time gives null.
inline std::string JsonTime(FileStamp stamp) {
  if (stamp == 0) return "null";
  const std::string t = FormatFileStamp(stamp);  // "yyyy.mm.dd hh:mm"
  return "\"" + t.substr(0, 4) + "-" + t.substr(5, 2) + "-" + t.substr(8, 2) + "T" + t.substr(11, 5) + ":00Z\"";
}

}  // namespace tavrix::cli
