// The digest a file location records (Adler-32, CRC-32, MD5, SHA-1 or SHA-256, by version), computed as
// the file's bytes pass.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "innounp/inno/records/file_location.h"

namespace tavrix::inno {

class FileChecksum {
 public:
  explicit FileChecksum(ChecksumKind kind);
  ~FileChecksum();
  FileChecksum(const FileChecksum&) = delete;
  FileChecksum& operator=(const FileChecksum&) = delete;

  void Update(std::string_view bytes);
  // The raw digest; the checksum cannot be updated afterwards.
  std::string Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavrix::inno
