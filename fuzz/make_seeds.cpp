// Writes the starting corpus of the version-resource fuzz target into a folder.
#include <filesystem>
#include <iostream>

#include "support/pe_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <folder>\n";
    return 2;
  }
  namespace t = tavrix::testing;
  const std::filesystem::path folder = argv[1];
  // Missing parent folders are created as well, and an existing folder is not an error.
  std::filesystem::create_directories(folder);

  // Two translations, a string block named after the first one, and one value with empty text.
  t::VersionInfoSpec many;
  many.translations = {{0x0419, 0x04e3}, {0x0409, 0x04b0}};
  many.block = "041904e3";
  many.strings = {{"Comments", "Inno Setup"}, {"CompanyName", "Tavrix"}, {"FileVersion", "1.0"}, {"X", ""}};

  // The corpus covers a 32-bit file with comments, a 64-bit file with the full resource, and a
  // file with no resources.
  t::WriteBytes((folder / "pe32_comments").string(), t::BuildPeWithComments("Built with Inno Setup"));
  t::WriteBytes((folder / "pe64_many").string(), t::BuildPe(t::BuildVersionInfo(many), true));
  t::WriteBytes((folder / "pe32_no_resources").string(), t::BuildPe(""));
  return 0;
}
