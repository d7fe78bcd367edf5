/*
 * Extracts or tests the selected entries of the project's package. Run checks any password given
 * on the command line, opens the target folder unless testing, then hands each selection to One.
 * One checks the path, gets a key for encrypted entries, prepares the data source and starts a
 * target file for Copy. Copy reads the stored data in 1 MiB blocks, decrypting, checksumming and
 * writing each block. A failed copy is abandoned and a good one is dated and committed. A missing
 * or damaged slice ends the run; other failures are only counted toward exit code 1.
 */
#include "innounp/own_extraction.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "innounp/data_source.h"
#include "innounp/safe_tree.h"
#include "innounp/target_files.h"
#include "package/cipher.h"
#include "package/crc32.h"
#include "package/entry_names.h"

namespace tavrix::innounp {

namespace {

// 1 MiB; the buffer of this size is allocated once per run and reused for every block.
constexpr std::size_t kBlock = 1 << 20;

// Reads the fixed field positions: characters 0-3 for the year, 5-6 for the month, 8-9 for the
// day, 11-12 for the hour and 14-15 for the minute. The time is local, and tm_isdst -1 lets mktime
// decide daylight saving. std::stoi throws on a field that is not numeric.
timespec DateToTime(const std::string& date) {
  std::tm tm{};
  tm.tm_year = std::stoi(date.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(date.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(date.substr(8, 2));
  tm.tm_hour = std::stoi(date.substr(11, 2));
  tm.tm_min = std::stoi(date.substr(14, 2));
  tm.tm_isdst = -1;
  return timespec{std::mktime(&tm), 0};
}


// The run's state: where data comes from, where it goes, and the password key.
class Extraction {
 public:
  Extraction(const package::Package& p, const std::string& installer, std::uint64_t start,
             const Options& o, Console& c)
      : p_(p), o_(o), out_(c), source_(installer, start, c), buffer_(kBlock) {}

  int Run(const std::vector<Selected>& selected);

 private:
  enum class Outcome { kDone, kFailed, kFatal };
  Outcome One(const Selected& s);
  bool NeedKey();
  Outcome Copy(const Item& item, int fd, const std::string& shown);

  const package::Package& p_;
  const Options& o_;
  Console& out_;
  DataSource source_;
  SafeTree tree_;
  std::vector<char> buffer_;
  // Set once, from the given password or the first prompt, then reused for every later encrypted
  // entry.
  std::optional<std::uint64_t> key_;
  bool asked_ = false;
  bool test_ = false;
};

// A wrong password given with -p stops the run before any file is touched; it is checked only when
// the package has a password.
int Extraction::Run(const std::vector<Selected>& selected) {
  test_ = o_.command == Command::kTest;
  if (o_.password && p_.hasPassword) {
    if (package::PasswordCheckValue(p_.salt, *o_.password) != p_.passwordCheck) {
      out_.Line("Critical error: Incorrect password specified");
      return 1;
    }
    key_ = package::PasswordKey(p_.salt, *o_.password);
  }
  // Testing writes nothing, so no target folder is needed.
  if (!test_ && !OpenTargetFolder(tree_, o_, out_)) return 1;
  int failures = 0;
  for (const auto& s : selected) {
    const Outcome outcome = One(s);
    // A fatal outcome ends the run at once, and the remaining selections are not tried.
    if (outcome == Outcome::kFatal) return 1;
    if (outcome == Outcome::kFailed) ++failures;
  }
  return failures ? 1 : 0;
}

// Returns false only when no password answer is obtained; otherwise a key is always derived from
// the salt and the answer.
bool Extraction::NeedKey() {
  if (key_) return true;
  const auto answer = AskPassword(o_, out_, asked_);
  if (!answer) return false;
  // As with a real console prompt, a wrong password is reported but then used: the
  // files it opens come out damaged and fail their checksums.
  if (package::PasswordCheckValue(p_.salt, *answer) != p_.passwordCheck)
    out_.Line("Warning: incorrect password");
  key_ = package::PasswordKey(p_.salt, *answer);
  return true;
}

Extraction::Outcome Extraction::One(const Selected& s) {
  const Item& item = *s.item;
  auto components = SafeComponents(s.below);
  // Both the entry's own path and the path below the -c folder must pass; an unsafe one counts as
  // a failure, not a fatal error.
  if (!package::IsSafeEntryPath(item.path) || !components) {
    out_.Error("EFCreateError", "Cannot create file " + package::Printable(item.path) + ": unsafe file name, skipped");
    return Outcome::kFailed;
  }
  out_.Line("#" + std::to_string(item.number) + " " + item.path);
  if (item.encrypted && !NeedKey()) {
    out_.Line("Error: this file is encrypted but no password has been specified");
    return Outcome::kFailed;
  }
  if (item.data) {
    // A missing slice or damaged stored data means later entries would fail too, so the run stops.
    switch (source_.Prepare(p_.data[*item.data])) {
      case SourceStatus::kOk: break;
      case SourceStatus::kMissingSlice:
        out_.Line("Critical error: Could not find a necessary file: \"" + source_.SlicePath() + "\"");
        return Outcome::kFatal;
      case SourceStatus::kDamagedSlice:
      case SourceStatus::kShortRead:
        out_.Line("Critical error: The setup files are corrupted. Please obtain a new copy of the program.");
        return Outcome::kFatal;
    }
  }
  // The reader sees which file is under way before its data, however long that takes.
  out_.Flush();
  // An fd of -1 makes Copy read, decrypt and check the CRC while writing nothing.
  if (test_) return Copy(item, -1, item.path);

  NewFile file;
  // A skipped file counts as done, not as a failure.
  switch (StartTargetFile(tree_, std::move(*components), item.path, o_, out_, file)) {
    case FileStart::kStarted: break;
    case FileStart::kSkipped: return Outcome::kDone;
    case FileStart::kFailed: return Outcome::kFailed;
  }
  const Outcome outcome = Copy(item, file.fd, item.path);
  if (outcome != Outcome::kDone) {
    tree_.Abandon(file);  // never leave damaged data
    return outcome;
  }
  // The access and modification times both get the entry's date, set before the file is committed.
  const timespec t = DateToTime(item.date);
  const timespec times[2] = {t, t};
  futimens(file.fd, times);
  std::string reason;
  if (!tree_.Commit(file, reason)) {
    out_.Error("EFCreateError", "Cannot create file " + item.path + ". " + reason);
    return Outcome::kFailed;
  }
  return Outcome::kDone;
}

// Entries without a data item carry their bytes in item.bytes and have no checksum. Stored data is
// read in blocks: 2.5 MiB gives reads of 1 MiB, 1 MiB and 0.5 MiB, with the CRC carried across
// them.
Extraction::Outcome Extraction::Copy(const Item& item, int fd, const std::string& shown) {
  if (!item.data) {
    if (fd >= 0 && !WriteAll(fd, item.bytes.data(), item.bytes.size())) {
      out_.Error("EWriteError", "Stream write error: " + shown + ". " + std::strerror(errno));
      return Outcome::kFailed;
    }
    return Outcome::kDone;
  }
  const auto index = *item.data;
  const package::DataItem& d = p_.data[index];
  std::uint32_t crc = 0;
  for (std::uint64_t done = 0; done < d.size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, d.size - done));
    if (source_.Read(d, done, buffer_.data(), n) != SourceStatus::kOk) {
      out_.Line("Error: The source file is corrupted (it ends early): " + shown);
      return Outcome::kFailed;
    }
    // The keystream is positioned by the data item's index and the byte offset done, so each block
    // is decrypted independently of the block size.
    if (d.encrypted) package::ApplyKeystream(*key_, index, done, buffer_.data(), n);
    crc = package::Crc32(crc, buffer_.data(), n);
    if (fd >= 0 && !WriteAll(fd, buffer_.data(), n)) {
      out_.Error("EWriteError", "Stream write error: " + shown + ". " + std::strerror(errno));
      return Outcome::kFailed;
    }
    done += n;
  }
  // The CRC covers decrypted data, so a wrong prompted password shows up here as a damaged file.
  if (crc != d.crc) {
    out_.Line("Error: The source file is corrupted: " + shown);
    return Outcome::kFailed;
  }
  return Outcome::kDone;
}

}  // namespace

int ExtractEntries(const package::Package& package, const std::string& installer,
                   std::uint64_t packageStart, const std::vector<Selected>& selected,
                   const Options& options, Console& console) {
  Extraction extraction(package, installer, packageStart, options, console);
  return extraction.Run(selected);
}

}  // namespace tavrix::innounp
