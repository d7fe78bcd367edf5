// The stand-in console unpacker: reads the project's own packages and answers the
// command lines of the real unpacker with the same shapes of output.
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "innounp/catalogue.h"
#include "innounp/console.h"
#include "innounp/inno/output/shown_text.h"
#include "innounp/own_extraction.h"
#include "innounp/options.h"
#include "innounp/own_archive.h"
#include "innounp/real_archive.h"
#include "innounp/reports.h"
#include "innounp/selection.h"
#include "package/package_reader.h"
#include "package/regular_file.h"

using namespace tavrix;
using namespace tavrix::innounp;

namespace {

// Numbers below 2000 or above 6999 are refused. Numbers from 6500 to 6999 are read with a warning,
// and the rest are reported as detected.
constexpr int kFirstKnown = 2000, kLastKnown = 6499, kLastTried = 6999;

// Every unreadable input, whether the installer or a list file, is reported in this one form with
// the system's reason.
void CannotRead(Console& c, const std::string& path, const std::string& reason) {
  c.Line("Can not open or read the specified file: \"" + path + "\" : " + reason);
}

// Names from @list files: one a line, blank lines and a byte-order mark ignored.
bool ReadListFiles(const Options& o, std::vector<std::string>& names, Console& c) {
  // List files are read in order, and their names are appended after the command-line names. The
  // first unreadable file stops everything and returns false.
  for (const auto& path : o.listFiles) {
    std::string bytes, line, error;
    if (!package::ReadRegularFile(path, bytes, error)) {
      CannotRead(c, path, error);
      return false;
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::istringstream in(bytes);
    while (std::getline(in, line)) {
      // Lines ending in CR LF lose the CR as well.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) names.push_back(line);
    }
  }
  return true;
}

// Prints the version line (or the signature lines); false when the run must end.
bool ReportVersion(const package::ReadResult& r, Console& c) {
  // The number is empty when the header text is not in a recognised form, which counts as
  // unsupported.
  const auto number = VersionNumber(HeaderVersion(r.headerText));
  if (!number || *number < kFirstKnown || *number > kLastTried) {
    c.Line("Signature detected: " + inno::ShownText(r.headerText) + ". This is not a supported version.");
    return false;
  }
  if (*number > kLastKnown) {
    c.Line("Signature detected: " + inno::ShownText(r.headerText));
    c.Line("This version is newer than the versions known; trying to unpack it as version 6.4.");
    return true;
  }
  std::string line = "; Version detected: " + std::to_string(*number);
  // The Unicode and Custom marks are added only when the whole package was read.
  if (r.status == package::ReadStatus::kOk) {
    if (r.package.unicode) line += " (Unicode)";
    if (r.package.custom) line += " (Custom)";
  }
  c.Line(line);
  return true;
}

// Order of work: an option error, then help, then the real installer format, and only then the own
// package format. The exit code is 0 on success and 1 otherwise.
int Run(const Options& o, Console& c) {
  if (!o.error.empty()) {
    c.Line(o.error);
    PrintHelp(c);
    return 1;
  }
  if (o.command == Command::kHelp) {
    PrintHelp(c);
    return 0;
  }
  // An empty result means the file is not of the real format, and the own format is tried. A
  // result without an archive has already printed its lines and carries its exit code.
  if (auto real = OpenRealArchive(o.installer, c)) {  // an installer of the real format
    if (!real->archive) return real->exitCode;
    std::vector<std::string> names = o.masks;
    // For the details command the @list files are not read, so an unreadable one does not fail it.
    if (o.command != Command::kDetails && !ReadListFiles(o, names, c)) return 1;
    return RunArchive(*real->archive, o, names, c);
  }
  const package::ReadResult r = package::ReadPackage(o.installer);
  switch (r.status) {
    case package::ReadStatus::kCannotOpen:
      CannotRead(c, o.installer, r.systemError);
      return 1;
    case package::ReadStatus::kNotAPackage: {
      c.Line("The setup files are corrupted or made by incompatible version. "
             "Maybe it's not an Inno Setup installation at all.");
      char address[32];
      // The failing offset is printed in hex, at least 8 digits wide, so 0x1A2B prints as
      // "(00001A2B)".
      std::snprintf(address, sizeof address, "(%08llX)", static_cast<unsigned long long>(r.failOffset));
      c.Line(address);
      return 1;
    }
    default: break;
  }
  // Runs before the status checks, so a newer or damaged package still shows its signature or
  // version line first.
  if (!ReportVersion(r, c)) return 1;
  if (r.status == package::ReadStatus::kNewerFormat) {
    c.Line("Unpacking failed. This version is not supported.");
    return 1;
  }
  if (r.status != package::ReadStatus::kOk) {
    c.Line("Critical error: The setup files are corrupted. Please obtain a new copy of the program.");
    return 1;
  }
  // OwnArchive keeps a reference to r.package, which stays valid because r lives until Run
  // returns.
  OwnArchive archive(r.package, o.installer, r.start);
  std::vector<std::string> names = o.masks;
  if (o.command != Command::kDetails && !ReadListFiles(o, names, c)) return 1;
  return RunArchive(archive, o, names, c);
}

}  // namespace

// Any exception from parsing or running is reported through the console, and the exit code stays
// 1. Flush runs on every path.
int main(int argc, char** argv) {
  Console console;
  const std::vector<std::string> args(argv + 1, argv + argc);
  int code = 1;
  try {
    code = Run(ParseOptions(args), console);
  } catch (const std::bad_alloc&) {
    console.Error("EOutOfMemory", "Out of memory");
  } catch (const std::exception& e) {
    console.Error("Exception", e.what());
  }
  console.Flush();
  return code;
}
