/*
 * Presents an installer of the real format as an Archive. OpenRealArchive opens and classifies the
 * installer and prints its version or error lines; only a readable one becomes a RealArchive.
 * Details and Items walk the file entries that have stored data, adding the generated install
 * script and, when asked, the embedded files and the uninstaller. Extract passes the selections on
 * to ExtractRealEntries. The installer's modification time, read once at construction, dates every
 * generated entry.
 */
#include "innounp/real_archive.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <ctime>

#include "innounp/inno/output/duplicate_names.h"
#include "innounp/inno/output/language_file.h"
#include "innounp/inno/output/shown_text.h"
#include "innounp/inno/output/script_writer.h"
#include "innounp/real_extraction.h"

namespace tavrix::innounp {

namespace {

// The time is given in UTC to the minute. An installer that cannot be stat'ed gets the fixed
// fallback text, and the year taken modulo 10000 keeps the text within the buffer.
std::string ModificationDate(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "2000.01.01 00:00";
  std::tm tm{};
  gmtime_r(&st.st_mtime, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d", (tm.tm_year + 1900) % 10000,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  return text;
}

// Totals stop at the largest number rather than wrap round to a small one.
void AddTo(std::uint64_t& total, std::uint64_t more) {
  // For example, a total of UINT64_MAX-5 plus 10 stays at UINT64_MAX.
  total = more > UINT64_MAX - total ? UINT64_MAX : total + more;
}

// Uninstaller entries, entries with no destination and entries whose location index is out of
// range are left out of counts and listings. This check also guards the locations indexing done by
// the callers.
bool HasData(const inno::SetupInfo& s, const inno::FileEntry& f) {
  return !f.uninstaller && f.location < s.locations.size() && !f.destination.empty();
}

}  // namespace

RealArchive::RealArchive(inno::RealInstaller installer)
    : installer_(std::move(installer)),
      date_(ModificationDate(installer_.path)) {}

// Gives the compiled code first (only when there is any), then one file per language, then the
// info files, all under their listed backslash paths.
std::vector<std::pair<std::string, std::string>> RealArchive::EmbeddedFiles() const {
  const inno::SetupInfo& s = installer_.info;
  std::vector<std::pair<std::string, std::string>> files;
  if (!s.header.compiledCode.empty())
    files.emplace_back("embedded\\CompiledCode.bin", s.header.compiledCode);
  for (const auto& l : s.languages)
    files.emplace_back(inno::ListedPath("embedded\\" + inno::LanguageFileName(l)), inno::WriteLanguageFile(l));
  for (const auto& file : inno::InfoFiles(s)) files.emplace_back(file.path, file.bytes);
  return files;
}

ArchiveDetails RealArchive::Details(bool embedded) const {
  const inno::SetupInfo& s = installer_.info;
  ArchiveDetails d;
  d.compression = inno::CompressionName(s.header.compression);
  std::uint32_t lastSlice = 0;
  for (const auto& f : s.files) {
    if (!HasData(s, f)) continue;
    const auto& l = s.locations[f.location];
    ++d.files;
    AddTo(d.bytes, l.size);
    if (l.encrypted) ++d.encrypted;
    lastSlice = std::max(lastSlice, l.lastSlice);
  }
  // With data in slice files, the count is the highest slice used plus one, so a lastSlice of 2
  // gives 3. Data inside the installer counts as one slice.
  d.slices = installer_.offsets.data == 0 ? lastSlice + 1 : 1;
  d.compiledCode = s.header.compiledCode.size();
  if (embedded) {
    for (const auto& [name, bytes] : EmbeddedFiles()) {
      ++d.files;
      AddTo(d.bytes, bytes.size());
    }
    // The uninstaller is counted by its recorded size, without decoding it.
    if (installer_.offsets.programSize) {
      ++d.files;
      AddTo(d.bytes, installer_.offsets.programSize);
    }
  }
  return d;
}

std::vector<Item> RealArchive::Items(bool embedded, bool allCopies) const {
  const inno::SetupInfo& s = installer_.info;
  std::vector<Item> items;
  std::vector<std::size_t> withData;
  for (std::size_t i = 0; i < s.files.size(); ++i)
    if (HasData(s, s.files[i])) withData.push_back(i);
  // The names are made once for the script and the listing: a large installer has many.
  std::vector<inno::ListedFile> listedFiles = inno::NameCopies(s, withData);
  std::string script = inno::WriteScript(s, listedFiles);
  // Every entry is listed under its own destination, even where entries share one stored
  // file; of several files for one name only the one the installer leaves in place,
  // unless all copies are asked for.
  std::uint32_t number = 0;
  items.reserve(withData.size() + 1);
  // Files made together share their minute, which is all the listing shows of a time.
  constexpr std::int64_t kMinute = 600000000;  // in FILETIME's 100 ns
  std::int64_t shownMinute = -1;
  std::string shownTime;
  for (auto& listed : listedFiles) {
    const auto& f = s.files[listed.entry];
    ++number;
    // The number is advanced before a replaced copy is skipped, so each entry keeps the same
    // number whether or not -a is given.
    if (listed.replacedCopy && !allCopies) continue;
    const auto& l = s.locations[f.location];
    // The text is rebuilt only when the minute changes, and negative times are never reused. File
    // times 1200000005 and 1200000100 both divide to 2, so the second reuses the first's text.
    if (l.fileTime < 0 || l.fileTime / kMinute != shownMinute) {
      shownMinute = l.fileTime < 0 ? -1 : l.fileTime / kMinute;
      shownTime = inno::FileTimeText(l.fileTime);
    }
    items.push_back({number, std::move(listed.path), l.size, shownTime, f.location, {}, l.encrypted});
  }
  auto addText = [&](std::string path, std::string bytes) {
    const std::uint64_t size = bytes.size();
    // Generated entries carry their bytes, have no data location, and take the installer's own
    // date.
    items.push_back({++number, std::move(path), size, date_, std::nullopt, std::move(bytes), false});
  };
  // The script is always listed; the embedded files and the uninstaller only with -m.
  addText("install_script.iss", std::move(script));
  if (!embedded) return items;
  for (auto& [name, bytes] : EmbeddedFiles()) addText(name, bytes);
  if (installer_.offsets.programSize)  // decoded only when extracted: listing stays quick
    items.push_back({++number, "embedded\\uninstall.exe", installer_.offsets.programSize, date_, std::nullopt, {},
                     false, true});
  return items;
}

int RealArchive::Extract(const std::vector<Selected>& selected, const Options& o, Console& c) {
  return ExtractRealEntries(installer_, selected, o, c);
}

namespace {

std::string VersionLine(const inno::SetupVersion& version) {
  std::string line = "; Version detected: " + std::to_string(version.Number());
  if (version.unicode) line += " (Unicode)";
  return line;
}

}  // namespace

// Returns nothing when the file is not of this format. A result without an archive has already
// printed its lines. The exit code is set to 0 only when an archive is built.
std::optional<RealOpen> OpenRealArchive(const std::string& path, Console& c) {
  inno::RealInstaller installer = inno::OpenRealInstaller(path);
  RealOpen open;
  switch (installer.status) {
    case inno::OpenStatus::kNotReal: return std::nullopt;
    case inno::OpenStatus::kUnsupported:
      c.Line("Signature detected: " + inno::ShownText(installer.versionText) + ". This is not a supported version.");
      return open;
    // An unknown version text that could still be read goes on with a warning naming the version
    // it was read as.
    case inno::OpenStatus::kGuessed: {
      // A text of the usual form is named by its number, any other in full.
      const auto named = inno::ParseSetupVersion(installer.versionText);
      c.Line(VersionLine(installer.info.version));
      c.Line("Warning: unknown setup data version \"" +
             (named ? named->Dotted() : inno::ShownText(installer.versionText)) + "\", read as " +
             installer.info.version.Dotted());
      break;
    }
    case inno::OpenStatus::kEncryptedHeaders:
      c.Line("Signature detected: " + inno::ShownText(installer.versionText));
      c.Line("Critical error: The setup headers are encrypted; this installer cannot be read without its password.");
      return open;
    case inno::OpenStatus::kDamaged: {
      c.Line("The setup files are corrupted or made by incompatible version. "
             "Maybe it's not an Inno Setup installation at all.");
      char address[32];
      std::snprintf(address, sizeof address, "(%08llX)",
                    static_cast<unsigned long long>(installer.failOffset));
      c.Line(address);
      return open;
    }
    case inno::OpenStatus::kCorrupted:
      // The version is known; its data are damaged, as the installer itself would say.
      c.Line(VersionLine(installer.info.version));
      c.Line("Critical error: The setup files are corrupted. Please obtain a new copy of the program.");
      return open;
    case inno::OpenStatus::kOk: c.Line(VersionLine(installer.info.version)); break;
  }
  // The installer is moved into the archive, so it must not be used after this line.
  open.archive = std::make_unique<RealArchive>(std::move(installer));
  open.exitCode = 0;
  return open;
}

}  // namespace tavrix::innounp
