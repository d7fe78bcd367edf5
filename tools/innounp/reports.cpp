/*
 * Prints the texts of the reporting commands: the fixed help text, a size, time and name listing,
 * and the encrypted entries with their count. The listing and the encrypted report both pass each
 * entry through Listable first, which drops any name package::IsSafeEntryPath rejects and prints a
 * warning instead, so names taken from an installer cannot add lines of their own to the output.
 */
#include "innounp/reports.h"

#include <cstdio>

#include "package/entry_names.h"

namespace tavrix::innounp {

void PrintHelp(Console& c) {
  for (const char* line : {
           "innounp (Tavrix stand-in), the Inno Setup package unpacker, version 0.9",
           "Usage: innounp [command] [options] <setup.exe or setup-0.bin> [@list] [names or masks ...]",
           "Commands:",
           "  (none)  show general information about the installation",
           "  -v      verbosely list the files (with sizes and times)",
           "  -x      extract the files (below the current folder, see -d)",
           "  -e      extract the files without their folders",
           "  -t      test the files for integrity",
           "  -k      verbosely list encrypted files",
           "Options:",
           "  -b      batch mode: never prompt for a password or a disk",
           "  -m      process internal embedded files (compiled code, language files, uninstaller)",
           "  -p<pw>  decrypt with the password <pw>",
           "  -d<dir> extract below the folder <dir> (created when missing)",
           "  -c<dir> take only the installation folder <dir> and write its files without it",
           "  -y      overwrite existing files without asking",
           "  -a      process all copies of duplicate files",
           "  @<list> a file of names or masks, one a line, in the console code page",
           "  -l      exact names: the names and @lists hold whole paths (below -c when given),",
           "          compared byte for byte with letter case; * and ? are plain characters;",
           "          only the entries named are taken",
       })
    c.Line(line);
}

namespace {

// Names that could forge output lines or that no file can be written under are never listed.
bool Listable(const Item& item, Console& c) {
  if (package::IsSafeEntryPath(item.path)) return true;
  // The rejected name is shown only through package::Printable, never as its raw bytes.
  c.Line("Warning: unsafe file name, not listed: " + package::Printable(item.path));
  return false;
}

}  // namespace

void PrintListing(const std::vector<Selected>& selected, Console& c) {
  const char* rule = "--------------------------------------";
  c.Line("Size        Time              Filename");
  c.Line(rule);
  char size[32];
  for (const auto& s : selected) {
    if (!Listable(*s.item, c)) continue;
    // %10llu right-aligns sizes in ten columns under the Size heading; 32 bytes hold any 64-bit
    // value, which has at most 20 digits.
    std::snprintf(size, sizeof size, "%10llu", static_cast<unsigned long long>(s.item->size));
    c.Line(std::string(size) + "  " + s.item->date + "  " + s.item->path);
  }
  c.Line(rule);
}

void PrintEncrypted(const std::vector<Selected>& selected, Console& c) {
  std::size_t count = 0;
  for (const auto& s : selected) {
    // Entries refused by Listable are not counted, so the total always matches the names printed;
    // with none, "0 file(s) are encrypted" is still printed.
    if (!s.item->encrypted || !Listable(*s.item, c)) continue;
    c.Line(s.item->path);
    ++count;
  }
  c.Line(std::to_string(count) + " file(s) are encrypted");
}

}  // namespace tavrix::innounp
