/*
 * Turns the unpacker's verbose listing into file-list rows. ParseListingLine splits a line at
 * double blanks into size, stamp and path, then cuts the path at its last backslash. ListingFiller
 * walks the output as views, one line at a time. It adds each parsed line to the FileList with its
 * icon index and candidate state, and counts odd and unsafe-name lines. FillFileList drives a
 * filler one line per step and asks the hook after each line. Finish comes last to give back
 * unused reserved room.
 */
#include "contents/listing_parser.h"

#include <algorithm>
#include <limits>

#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"
#include "core/decimal_number.h"

namespace tavrix {

namespace {

// A single blank inside the date does not end a field. The path is everything after the second
// gap, so double blanks inside it survive.
constexpr std::string_view kFieldEnd = "  ";
constexpr std::string_view kUnsafeNameWarning = "Warning: unsafe file name, not listed:";

std::size_t CountLines(std::string_view output) {
  if (output.empty()) return 0;
  const auto breaks = static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n'));
  // A last line without a newline still counts: "a\nb" and "a\nb\n" are both 2 lines.
  return output.back() == '\n' ? breaks : breaks + 1;
}

}  // namespace

std::optional<ListingLine> ParseListingLine(std::string_view line) {
  line = TrimControl(line);
  // Only lines starting with a digit go further. ReadLine uses the same test to count odd lines.
  if (line.empty() || line.front() < '0' || line.front() > '9') return std::nullopt;

  ListingLine parsed;
  const auto sizeEnd = line.find(kFieldEnd);
  if (sizeEnd == std::string_view::npos) return std::nullopt;
  const auto bytes = ParseDecimal(line.substr(0, sizeEnd));
  if (!bytes) return std::nullopt;
  parsed.bytes = *bytes;
  line.remove_prefix(sizeEnd + kFieldEnd.size());

  const auto dateEnd = line.find(kFieldEnd);
  if (dateEnd == std::string_view::npos || !ParseFileStamp(line.substr(0, dateEnd), parsed.stamp)) {
    return std::nullopt;
  }
  const std::string_view path = line.substr(dateEnd + kFieldEnd.size());

  // For example, "dir\sub\a.txt" gives folder "dir\sub\" and name "a.txt", and "a.txt" alone gives
  // folder "\".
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

bool IsUnsafeNameWarning(std::string_view line) {
  line = TrimControl(line);
  // Compares only the prefix, without case; the name that follows the warning is ignored.
  return line.size() >= kUnsafeNameWarning.size() && EqualsNoCase(line.substr(0, kUnsafeNameWarning.size()), kUnsafeNameWarning);
}

bool IsBundledCandidate(std::string_view name) {
  // Only the last four characters are checked for ".exe", so "x.exe.txt" is no candidate. "-0.bin"
  // may appear anywhere in the name.
  const bool exe = name.size() >= 4 && ContainsNoCase(name.substr(name.size() - 4), ".exe");
  return exe || ContainsNoCase(name, "-0.bin");
}

ListingFiller::ListingFiller(std::string_view output, FileList& list, TypeIconIndex& icons)
    : rest_(output), list_(list), icons_(icons) {
  fill_.lines = CountLines(output);
  // At most one entry per line: reserve once, give back what headers and odd lines left over.
  list_.Reserve(list_.Count() + fill_.lines, 0);
}

void ListingFiller::ReadLine(std::string_view line) {
  if (auto parsed = ParseListingLine(line)) {
    const bool candidate = IsBundledCandidate(parsed->name);
    const int icon = icons_.IndexFor(parsed->name);
    // Add can refuse an entry. Only accepted entries are counted, set the candidate flag and add
    // to the total.
    if (list_.Add(parsed->folder, parsed->name, parsed->bytes, parsed->stamp,
                  candidate ? BundledState::Candidate : BundledState::No, icon)) {
      ++fill_.entries;
      fill_.bundledCandidates = fill_.bundledCandidates || candidate;
      // Saturating add: with totalBytes at the maximum minus 10, a 100-byte entry adds only 10, so
      // the total stops at the maximum instead of wrapping.
      const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - fill_.totalBytes;
      fill_.totalBytes += std::min(room, parsed->bytes);
    }
  } else {
    const std::string_view trimmed = TrimControl(line);
    if (!trimmed.empty() && trimmed.front() >= '0' && trimmed.front() <= '9') ++fill_.oddLines;
    else if (IsUnsafeNameWarning(trimmed)) ++fill_.unsafeNames;
  }
}

bool ListingFiller::Next(std::size_t maxLines) {
  // Stops after maxLines, at the end of the output, or once Stop was called, for example by the
  // hook between lines.
  for (std::size_t n = 0; n < maxLines && !rest_.empty() && !fill_.stopped; ++n) {
    const auto lineEnd = rest_.find('\n');
    const std::string_view line = rest_.substr(0, lineEnd);
    // A last line without a newline takes the rest of the output. An empty line between two
    // newlines still counts as a line read.
    rest_.remove_prefix(lineEnd == std::string_view::npos ? rest_.size() : lineEnd + 1);
    ReadLine(line);
    ++index_;
  }
  return !rest_.empty() && !fill_.stopped;
}

ListingFill ListingFiller::Finish() {
  list_.ShrinkToFit();
  return fill_;
}

ListingFill FillFileList(std::string_view output, FileList& list, TypeIconIndex& icons,
                         const ListingLineHook& afterLine) {
  ListingFiller filler(output, list, icons);
  while (!filler.Stopped()) {
    const std::size_t before = filler.LinesRead();
    const bool more = filler.Next(1);
    // A read count that did not move means the output held nothing more. The hook gets the index
    // of the line just read and the total from CountLines.
    if (filler.LinesRead() == before) break;  // nothing left
    if (afterLine && !afterLine(before, filler.Lines())) filler.Stop();
    // Leaving only after the hook lets it see the last line as well.
    if (!more) break;
  }
  return filler.Finish();
}

}  // namespace tavrix
