// The project's own package format behind the Archive interface.
#pragma once
#include <cstdint>
#include <string>

#include "innounp/archive.h"
#include "package/package_format.h"

namespace tavrix::innounp {

// Adapts package::Package to the Archive interface: Items goes to Catalogue, and Extract goes to
// ExtractEntries with the installer path and package start given here.
class OwnArchive : public Archive {
 public:
  OwnArchive(const package::Package& package, std::string installer, std::uint64_t start)
      : package_(package), installer_(std::move(installer)), start_(start) {}
  ArchiveDetails Details(bool embedded) const override;
  std::vector<Item> Items(bool embedded, bool allCopies) const override {
    return Catalogue(package_, embedded, allCopies);
  }
  int Extract(const std::vector<Selected>& selected, const Options& options, Console& console) override {
    return ExtractEntries(package_, installer_, start_, selected, options, console);
  }

 private:
  // This is a reference, so the Package must outlive this object.
  const package::Package& package_;
  std::string installer_;
  std::uint64_t start_;
};

}  // namespace tavrix::innounp
