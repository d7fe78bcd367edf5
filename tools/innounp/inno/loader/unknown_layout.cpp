/*
 * Reads setup data whose version text is unknown by trying known layouts in a set order. The
 * bracketed version, if any, sets the order through LayoutsToTry. Each of the three framings is
 * decoded once and cached, and each layout then parses the cached blocks under one or two text
 * encodings. The first parse that succeeds wins, and fully encrypted headers stop the search.
 */
#include "innounp/inno/loader/unknown_layout.h"

#include <algorithm>
#include <map>

#include "innounp/inno/loader/setup_blocks.h"

namespace tavrix::inno {

const std::vector<std::uint32_t>& KnownLayouts() {
  // A function-local static, built once on the first call.
  static const std::vector<std::uint32_t> kLayouts = {
      V(7, 2, 0),  V(7, 0, 0, 3), V(6, 7, 0),  V(6, 6, 1),  V(6, 6, 0),  V(6, 5, 2),  V(6, 5, 0),
      V(6, 4, 3),  V(6, 4, 2),    V(6, 4, 0, 1), V(6, 4, 0), V(6, 3, 0),  V(6, 0, 0),  V(5, 7, 0),
      V(5, 6, 1),  V(5, 6, 0),    V(5, 5, 7),  V(5, 5, 6),  V(5, 5, 0),  V(5, 3, 10), V(5, 3, 9),
      V(5, 3, 8),  V(5, 3, 7),    V(5, 3, 6),  V(5, 3, 3),  V(5, 2, 5),  V(5, 2, 3),  V(5, 2, 1),
      V(5, 2, 0),  V(5, 1, 13),   V(5, 1, 7),  V(5, 1, 0),
  };
  return kLayouts;
}

std::optional<SetupVersion> VersionNamedIn(std::string_view text) {
  // Each '(' followed by a digit is tried in turn, with the standard prefix put before it. So "X
  // (beta) (6.4.0)" skips "(beta)" and parses "Inno Setup Setup Data (6.4.0)".
  for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
    if (open + 1 >= text.size() || text[open + 1] < '0' || text[open + 1] > '9') continue;
    auto version = ParseSetupVersion("Inno Setup Setup Data " + std::string(text.substr(open)));
    if (version) return version;
  }
  return std::nullopt;
}

std::vector<std::uint32_t> LayoutsToTry(std::optional<std::uint32_t> named) {
  const auto& known = KnownLayouts();
  if (!named) return known;
  std::vector<std::uint32_t> below, above;
  // known runs newest first, so below comes out descending; above is reversed to ascending before
  // being appended.
  for (const std::uint32_t layout : known) (layout <= *named ? below : above).push_back(layout);
  // A version between two known ones is read first by its own number: the reader's layout
  // rules go by thresholds, so that is the layout the nearest release below it has.
  if (below.empty() || below.front() != *named) below.insert(below.begin(), *named);
  std::reverse(above.begin(), above.end());
  below.insert(below.end(), above.begin(), above.end());
  return below;
}

UnknownLayoutRead ReadUnknownLayout(const InputFile& file, std::uint64_t at, std::string_view text) {
  const auto named = VersionNamedIn(text);
  UnknownLayoutRead result;
  // The blocks are framed three ways (before 6.5, 6.5 and 6.6, from 6.7); each framing is
  // decoded once.
  std::map<int, std::optional<SetupBlocks>> framings;
  for (const std::uint32_t layout : LayoutsToTry(named ? std::optional(named->value) : std::nullopt)) {
    // A named version outside the readable range is skipped here, like any other layout.
    if (layout < kOldestReadable || layout > kNewestKnown) continue;
    const int framing = layout >= V(6, 7, 0) ? 2 : layout >= V(6, 5, 0) ? 1 : 0;
    // A framing that threw stays cached as empty, so later layouts with the same framing skip it
    // without reading again.
    auto [slot, fresh] = framings.try_emplace(framing);
    if (fresh) {
      try {
        std::uint64_t reached = 0;
        slot->second = ReadSetupBlocks(file, at, layout, reached);
      } catch (const FormatError&) {
      }
    }
    if (!slot->second) continue;
    const SetupBlocks& blocks = *slot->second;
    if (blocks.encryptedHeaders) {
      result.encryptedHeaders = true;
      return result;
    }
    // ANSI or Unicode: the text's mark, or both before 6.3 when it has none.
    SetupVersion version;
    version.value = layout;
    version.text = std::string(text);
    std::vector<bool> encodings = {named ? named->unicode : true};
    // Before 6.3 the other encoding is also tried. From 6.3 the line below forces Unicode,
    // whatever the text says.
    if (layout < V(6, 3, 0)) encodings.push_back(!encodings.front());
    for (const bool unicode : encodings) {
      version.unicode = unicode || layout >= V(6, 3, 0);
      try {
        result.info = ParseSetupInfo(version, blocks.main.bytes, blocks.locations.bytes,
                                     blocks.encryption ? &*blocks.encryption : nullptr);
        return result;
      } catch (const FormatError&) {
      }
    }
  }
  // No layout parsed, so info stays empty.
  return result;
}

}  // namespace tavrix::inno
