/*
 * Totals the package's entries for the details report: the count, the stored sizes and the number
 * encrypted, plus the compiled code and each language's file when embedded files are requested.
 */
#include "innounp/own_archive.h"

namespace tavrix::innounp {

ArchiveDetails OwnArchive::Details(bool embedded) const {
  const package::Package& p = package_;
  ArchiveDetails d;
  d.compression = p.compression;
  d.files = p.entries.size();
  for (const auto& e : p.entries) {
    d.bytes += p.data[e.data].size;
    if (p.data[e.data].encrypted) ++d.encrypted;
  }
  if (embedded) {
    if (!p.compiledCode.empty()) {
      ++d.files;
      d.bytes += p.compiledCode.size();
    }
    for (const auto& l : p.languages) {
      ++d.files;
      d.bytes += l.isl.size();
    }
  }
  d.slices = p.slices;
  d.compiledCode = p.compiledCode.size();
  return d;
}

}  // namespace tavrix::innounp
