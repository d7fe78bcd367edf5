#include "contents/listing_parser.h"

#include <algorithm>
#include <limits>

#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

constexpr std::string_view kFieldEnd = "  ";

bool ParseBytes(std::string_view text, std::uint64_t& bytes) {
  if (text.empty()) return false;
  std::uint64_t value = 0;
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  bytes = value;
  return true;
}

std::size_t CountLines(std::string_view output) {
  if (output.empty()) return 0;
  const auto breaks = static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n'));
  return output.back() == '\n' ? breaks : breaks + 1;
}

}  // namespace

std::optional<ListingLine> ParseListingLine(std::string_view line) {
  line = TrimControl(line);
  if (line.empty() || line.front() < '0' || line.front() > '9') return std::nullopt;

  ListingLine parsed;
  const auto sizeEnd = line.find(kFieldEnd);
  if (sizeEnd == std::string_view::npos || !ParseBytes(line.substr(0, sizeEnd), parsed.bytes)) {
    return std::nullopt;
  }
  line.remove_prefix(sizeEnd + kFieldEnd.size());

  const auto dateEnd = line.find(kFieldEnd);
  if (dateEnd == std::string_view::npos || !ParseFileStamp(line.substr(0, dateEnd), parsed.stamp)) {
    return std::nullopt;
  }
  const std::string_view path = line.substr(dateEnd + kFieldEnd.size());

  const auto slash = path.rfind('\\');
  if (slash == std::string_view::npos) {
    parsed.folder = "\\";
    parsed.name = path;
  } else {
    parsed.folder = path.substr(0, slash + 1);
    parsed.name = path.substr(slash + 1);
  }
  // A path ending in a backslash leaves an empty name: the entry is still listed, so the
  // list holds as many rows as the installer has files.
  return parsed;
}

bool IsBundledCandidate(std::string_view name) {
  const bool exe = name.size() >= 4 && ContainsNoCase(name.substr(name.size() - 4), ".exe");
  return exe || ContainsNoCase(name, "-0.bin");
}

ListingFill FillFileList(std::string_view output, FileList& list, TypeIconIndex& icons,
                         const ListingLineHook& afterLine) {
  ListingFill fill;
  fill.lines = CountLines(output);
  // At most one entry per line: reserve once, give back what headers and odd lines left over.
  list.Reserve(list.Count() + fill.lines, 0);

  std::size_t index = 0;
  while (!output.empty()) {
    const auto lineEnd = output.find('\n');
    const std::string_view line = output.substr(0, lineEnd);
    output.remove_prefix(lineEnd == std::string_view::npos ? output.size() : lineEnd + 1);

    if (auto parsed = ParseListingLine(line)) {
      const bool candidate = IsBundledCandidate(parsed->name);
      const int icon = icons.IndexFor(parsed->name);
      if (list.Add(parsed->folder, parsed->name, parsed->bytes, parsed->stamp,
                   candidate ? BundledState::Candidate : BundledState::No, icon)) {
        ++fill.entries;
        fill.bundledCandidates = fill.bundledCandidates || candidate;
        const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - fill.totalBytes;
        fill.totalBytes += std::min(room, parsed->bytes);
      }
    } else {
      const std::string_view trimmed = TrimControl(line);
      if (!trimmed.empty() && trimmed.front() >= '0' && trimmed.front() <= '9') ++fill.oddLines;
    }
    if (afterLine && !afterLine(index, fill.lines)) {
      fill.stopped = true;
      break;
    }
    ++index;
  }
  list.ShrinkToFit();
  return fill;
}

}  // namespace tavrix
