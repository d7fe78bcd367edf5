/*
 * Converts the zero-padded header text into a packed SetupVersion and back into dotted form.
 * Parsing needs the fixed prefix, three or four dot-separated numbers, then a closing parenthesis;
 * a "(u)" or "(U)" after it, or any version from 6.3.0, marks the data Unicode.
 */
#include "innounp/inno/records/setup_version.h"

namespace tavrix::inno {

namespace {
constexpr std::string_view kPrefix = "Inno Setup Setup Data (";
}

std::string SetupVersion::Dotted() const {
  std::string text = std::to_string(Major()) + "." + std::to_string(Minor()) + "." +
                     std::to_string(Patch());
  if (Build()) text += "." + std::to_string(Build());
  return text;
}

std::optional<SetupVersion> ParseSetupVersion(std::string_view raw) {
  const auto end = raw.find('\0');
  const std::string_view text = raw.substr(0, end);
  if (text.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  unsigned parts[4] = {0, 0, 0, 0};
  unsigned count = 0;
  std::size_t i = kPrefix.size();
  while (count < 4) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    unsigned v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + static_cast<unsigned>(text[i++] - '0');
      // Each part must fit the byte V packs it into, so "256" fails on its last digit.
      if (v > 255) return std::nullopt;
    }
    parts[count++] = v;
    if (i < text.size() && text[i] == '.') {
      ++i;
      continue;
    }
    break;
  }
  // Early releases carry a letter after their number: "4.0.0a", "2.0.6a".
  if (count == 3 && i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
  if (count < 3 || i >= text.size() || text[i] != ')') return std::nullopt;
  SetupVersion version;
  version.value = V(parts[0], parts[1], parts[2], parts[3]);
  version.text = std::string(text);
  const std::string_view rest = text.substr(i + 1);
  version.unicode = rest.find("(u)") != std::string_view::npos ||
                    rest.find("(U)") != std::string_view::npos || version.value >= V(6, 3, 0);
  return version;
}

}  // namespace tavrix::inno
