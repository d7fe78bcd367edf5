// One installer file in the list: a compact record whose texts live in the list's pools.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix {

// Whether a file was tested for encryption: "-", "pro", "encrypted", "no".
enum class EncryptionState : std::uint8_t { Untested = 0, Testing = 1, Encrypted = 2, NotEncrypted = 3 };

// Whether a file may itself be an installer: "-", "no", "bundled".
enum class BundledState : std::uint8_t { Candidate = 0, No = 1, Bundled = 2 };

std::string_view EncryptionText(EncryptionState state);
std::string_view BundledText(BundledState state);

// A file date as the listing prints it, "yyyy.mm.dd hh:mm", kept as the number
// yyyymmddhhmm: numeric order is chronological and the text comes back digit for digit.
using FileStamp = std::uint64_t;

// Reads exactly "dddd.dd.dd dd:dd"; false for anything else.
bool ParseFileStamp(std::string_view text, FileStamp& stamp);
std::string FormatFileStamp(FileStamp stamp);

// 32 bytes per file. Folder and name are indexes into the owning FileList's pools,
// so a folder shared by thousands of files is stored once.
struct FileEntry {
  std::uint64_t bytes = 0;
  std::uint64_t stamp : 48 = 0;
  std::uint64_t encryption : 8 = 0;  // EncryptionState
  std::uint64_t bundled : 8 = 0;     // BundledState
  std::uint32_t folder = 0;          // index into the folder pool
  std::uint32_t nameOffset = 0;      // into the name pool
  std::uint32_t nameLength = 0;
  std::int32_t icon = -1;            // index into the type-icon list

  EncryptionState Encryption() const { return static_cast<EncryptionState>(encryption); }
  BundledState Bundled() const { return static_cast<BundledState>(bundled); }
};

static_assert(sizeof(FileEntry) == 32, "keep the per-file record small");

}  // namespace tavrix
