// Reads the unpacker's verbose listing (-v) into the file list in one pass.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "contents/file_entry.h"

namespace tavrix {

class FileList;
class TypeIconIndex;

// One file line: "<size>  yyyy.mm.dd hh:mm  <path>", blanks and control characters
// around it ignored. Views point into the line.
struct ListingLine {
  std::uint64_t bytes = 0;
  FileStamp stamp = 0;
  std::string_view folder;  // up to and including the last backslash; "\" at the top level
  std::string_view name;
};

// Nothing for headers, separators, summaries and anything malformed: a size that is not
// a whole number in 64 bits, a date not in the listing's shape, a missing path or name.
std::optional<ListingLine> ParseListingLine(std::string_view line);

// The unpacker's line for an entry it left out of the listing because its name is unsafe
// (control characters, ".." steps, absolute or network paths): no file can be written or
// shown under it.
bool IsUnsafeNameWarning(std::string_view line);

// ".exe" files and names holding "-0.bin" may be installers themselves.
bool IsBundledCandidate(std::string_view name);

struct ListingFill {
  std::size_t lines = 0;         // lines of the output
  std::size_t entries = 0;       // files added
  std::size_t oddLines = 0;      // lines starting with a digit that were not file lines
  std::size_t unsafeNames = 0;   // entries the unpacker left out for their unsafe names
  std::uint64_t totalBytes = 0;  // saturates rather than wraps
  bool bundledCandidates = false;
  bool stopped = false;
};

// Called after each line with its index and the number of lines; false stops the fill,
// keeping what was added so far.
using ListingLineHook = std::function<bool(std::size_t line, std::size_t lines)>;

// Appends every file line of the output to the list, giving each its type icon number.
ListingFill FillFileList(std::string_view output, FileList& list, TypeIconIndex& icons,
                         const ListingLineHook& afterLine = {});

// The same fill taken a few lines at a time, so a caller can let other work run between.
class ListingFiller {
 public:
  // The output must outlive the filler.
  ListingFiller(std::string_view output, FileList& list, TypeIconIndex& icons);

  // Reads up to maxLines more lines; false once every line was read.
  bool Next(std::size_t maxLines);
  // Ends the fill early, keeping what was added so far.
  void Stop() { fill_.stopped = true; }
  bool Stopped() const { return fill_.stopped; }
  std::size_t Lines() const { return fill_.lines; }
  std::size_t LinesRead() const { return index_; }
  // Gives back the room headers and odd lines left over; the figures of the fill.
  ListingFill Finish();

 private:
  void ReadLine(std::string_view line);

  std::string_view rest_;
  FileList& list_;
  TypeIconIndex& icons_;
  ListingFill fill_;
  std::size_t index_ = 0;
};

}  // namespace tavrix
