// What the command handlers need from an opened installer, whichever format it has:
// its entries, its details and the writing (or testing) of selected entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "innounp/catalogue.h"
#include "innounp/console.h"
#include "innounp/own_extraction.h"
#include "innounp/options.h"

namespace tavrix::innounp {

struct ArchiveDetails {
  std::string compression;    // "stored", "zlib", "bzip2", "lzma", "lzma2"
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::uint32_t slices = 0;   // shown when more than one
  std::uint64_t encrypted = 0;
  std::uint64_t compiledCode = 0;  // bytes of compiled [Code]; 0: none
};

class Archive {
 public:
  virtual ~Archive() = default;
  virtual ArchiveDetails Details(bool embedded) const = 0;
  // Files (first copies only unless allCopies), install_script.iss, and with `embedded`
  // the embedded\ files.
  virtual std::vector<Item> Items(bool embedded, bool allCopies) const = 0;
  // Extracts or (-t) tests the selected entries; returns the exit code.
  virtual int Extract(const std::vector<Selected>& selected, const Options& options,
                      Console& console) = 0;
};

// Answers the details, listing, encrypted-listing, extraction and test commands.
// `names`: the names and masks of the command line and its @list files.
int RunArchive(Archive& archive, const Options& options, const std::vector<std::string>& names,
               Console& console);

}  // namespace tavrix::innounp
