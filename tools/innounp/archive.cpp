/*
 * Dispatches one command on an opened installer. The details command prints a summary from Details
 * alone and never builds the item list. Listing, encrypted listing, extraction and testing first
 * gather the archive's items. They then keep those the command-line selection takes, each paired
 * with what Selection::Take returned for its path.
 */
#include "innounp/archive.h"

#include "innounp/reports.h"
#include "innounp/selection.h"

namespace tavrix::innounp {

namespace {

void PrintArchiveDetails(const ArchiveDetails& d, Console& c) {
  c.Line("Compression used: " + d.compression);
  std::string line = "Files: " + std::to_string(d.files) + " ; Bytes: " + std::to_string(d.bytes);
  // The slice count is printed only for split installers; a count of zero or one adds nothing to
  // the line.
  if (d.slices > 1) line += " ; Disk slices: " + std::to_string(d.slices);
  c.Line(line);
  if (d.encrypted) c.Line(std::to_string(d.encrypted) + " file(s) are encrypted");
  if (d.compiledCode) c.Line("Compiled Pascal script: " + std::to_string(d.compiledCode) + " byte(s)");
}

}  // namespace

int RunArchive(Archive& archive, const Options& o, const std::vector<std::string>& names,
               Console& c) {
  if (o.command == Command::kDetails) {
    PrintArchiveDetails(archive.Details(o.embedded), c);
    return 0;
  }
  const Selection selection(o.currentFolder, names, o.exactNames ? NameMatch::kExact : NameMatch::kMasks);
  const std::vector<Item> items = archive.Items(o.embedded, o.allCopies);
  std::vector<Selected> selected;
  // Each Selected points into `items`, so `items` must stay unchanged while `selected` is used;
  // the reserve is the upper bound, since at most every item is taken.
  selected.reserve(items.size());
  for (const auto& item : items)
    if (auto below = selection.Take(item.path)) selected.push_back({&item, std::move(*below)});
  switch (o.command) {
    case Command::kList: PrintListing(selected, c); return 0;
    case Command::kEncrypted: PrintEncrypted(selected, c); return 0;
    default: return archive.Extract(selected, o, c);
  }
}

}  // namespace tavrix::innounp
