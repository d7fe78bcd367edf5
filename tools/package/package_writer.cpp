/*
 * Builds a package from a WriteSpec in one pass. WriteFiles writes the main file first: an
 * optional executable stub, then a provisional fixed header, then each item's data, either inline
 * or spread over slice files, then the encoded directory. It then rewrites the fixed header in
 * place with the directory's offset, size and CRC. OutFile wraps a buffered binary stream with
 * position queries and in-place patching. WritePackage deletes the main file and every slice path
 * when WriteFiles reports failure.
 */
#include "package/package_writer.h"

#include <cstdio>
#include <fstream>
#include <random>

#include "package/cipher.h"
#include "package/crc32.h"
#include "package/directory_codec.h"

namespace tavrix::package {

namespace {

// Binary output file with a 1 MiB buffer. buffer_ is declared before out_, so it is built before
// the stream uses it and destroyed only after out_ has closed and flushed.
class OutFile {
 public:
  explicit OutFile(const std::string& path) : path_(path) {
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(path, std::ios::binary | std::ios::trunc);
  }
  bool Ok() const { return out_.good(); }
  void Write(const std::string& bytes) { out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
  std::uint64_t Position() { return static_cast<std::uint64_t>(out_.tellp()); }
  // Overwrites bytes at an earlier offset, then seeks back to the end so that later Writes keep
  // appending.
  void Patch(std::uint64_t at, const std::string& bytes) {
    out_.seekp(static_cast<std::streamoff>(at));
    Write(bytes);
    out_.seekp(0, std::ios::end);
  }
  bool Close(std::string& error) {
    out_.close();
    if (out_.fail()) error = "cannot write " + path_;
    return !out_.fail();
  }

 private:
  std::string path_;
  std::vector<char> buffer_ = std::vector<char>(1 << 20);
  std::ofstream out_;
};

// Returns false with a reason at the first failure. The files already written are left for
// WritePackage to remove.
bool WriteFiles(const WriteSpec& plan, const std::string& path, std::string& error) {
  Package p;
  p.headerText = plan.headerText.empty() ? MakeHeaderText(plan.version, plan.unicode) : plan.headerText;
  p.compression = plan.compression;
  p.date = plan.date;
  p.script = plan.script;
  p.compiledCode = plan.compiledCode;
  p.languages = plan.languages;
  // A slice count of 1 is stored as 0, so the package stays in one file.
  p.slices = plan.slices > 1 ? plan.slices : 0;
  std::uint64_t key = 0;
  if (!plan.password.empty()) {
    std::random_device random;
    p.hasPassword = true;
    // The salt is 64 bits built from two 32-bit draws. The check value and the key both come from
    // it, so the reader can test a password before decrypting anything.
    p.salt = (std::uint64_t{random()} << 32) | random();
    p.passwordCheck = PasswordCheckValue(p.salt, plan.password);
    key = PasswordKey(p.salt, plan.password);
  }
  for (const auto& e : plan.entries) {
    // Each entry must name an existing item; several entries may share one item.
    if (e.item >= plan.items.size()) {
      error = "entry " + e.path + " names no data";
      return false;
    }
    p.entries.push_back({e.path, e.date, e.item});
  }

  OutFile main(path);
  if (!main.Ok()) {
    error = "cannot create " + path;
    return false;
  }
  const std::string stub = plan.exe ? MakeExeStub(*plan.exe) : std::string();
  main.Write(stub);
  FixedHeader header;
  header.headerText = p.headerText;
  header.formatRevision = plan.formatRevision;
  header.flags = (plan.unicode ? std::uint32_t{kUnicode} : 0u) | (plan.custom ? std::uint32_t{kCustom} : 0u);
  header.slices = p.slices;
  // EncodeFixedHeader must give the same length both times, because the final header overwrites
  // this one byte for byte.
  main.Write(EncodeFixedHeader(header));  // rewritten once the directory is known

  // Split packages spread the data evenly over their slices, one item never split.
  std::string bytes;
  std::vector<std::string> contents;
  std::uint64_t total = 0;
  // With slices, all contents are read up front, because the per-slice share needs the total size.
  if (p.slices) {
    contents.resize(plan.items.size());
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
      if (!plan.items[i].content(contents[i], error)) return false;
      total += contents[i].size();
    }
  }
  // Example: 1000 bytes over 3 slices gives 334 bytes per slice. The +1 leaves the last slice room
  // for any remainder.
  const std::uint64_t perSlice = p.slices ? total / p.slices + 1 : 0;
  std::optional<OutFile> slice;
  std::uint32_t sliceNumber = 0;
  // Closes the previous slice first and reports its write error, then starts slice k with its
  // header.
  auto openSlice = [&](std::uint32_t k) {
    if (slice && !slice->Close(error)) return false;
    slice.emplace(SlicePath(path, k));
    slice->Write(EncodeSliceHeader(k));
    sliceNumber = k;
    if (!slice->Ok()) error = "cannot create " + SlicePath(path, k);
    return slice->Ok();
  };
  if (p.slices && !openSlice(1)) return false;

  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    if (p.slices) {
      // The content is swapped out and its storage released, so each item's memory is freed once
      // it is written.
      bytes.swap(contents[i]);
      contents[i].clear();
      contents[i].shrink_to_fit();
    } else if (!plan.items[i].content(bytes, error)) {
      return false;
    }
    DataItem d;
    d.size = bytes.size();
    // The CRC is taken before encryption, so it covers the plain data.
    d.crc = Crc32(bytes);
    d.encrypted = plan.items[i].encrypted && p.hasPassword;
    if (d.encrypted) ApplyKeystream(key, static_cast<std::uint32_t>(i), 0, bytes.data(), bytes.size());
    if (p.slices) {
      // A new slice starts only once the current one has reached its share. The last slice never
      // hands on, so it takes whatever remains.
      if (slice->Position() - kSliceHeaderSize >= perSlice && sliceNumber < p.slices &&
          !openSlice(sliceNumber + 1))
        return false;
      d.slice = sliceNumber;
      // In a slice, the offset is the file position, which includes the slice header.
      d.offset = slice->Position();
      slice->Write(bytes);
    } else {
      // In the main file, offsets are counted from the end of the stub, so they do not depend on
      // the stub's size.
      d.offset = main.Position() - stub.size();
      main.Write(bytes);
    }
    p.data.push_back(d);
  }
  // Fill the remaining slices so that every named slice exists.
  while (p.slices && sliceNumber < p.slices)
    if (!openSlice(sliceNumber + 1)) return false;
  if (slice && !slice->Close(error)) return false;

  const std::string directory = EncodeDirectory(p);
  header.directoryOffset = main.Position() - stub.size();
  header.directorySize = directory.size();
  header.directoryCrc = Crc32(directory);
  main.Write(directory);
  // The header sits right after the stub.
  main.Patch(stub.size(), EncodeFixedHeader(header));
  return main.Close(error);
}

}  // namespace

// On failure, the main file and every slice path from 1 to plan.slices are removed, whether or not
// each one was created.
bool WritePackage(const WriteSpec& plan, const std::string& path, std::string& error) {
  if (WriteFiles(plan, path, error)) return true;
  // A package that could not be finished is no package: leave none of its files behind.
  std::remove(path.c_str());
  for (std::uint32_t k = 1; k <= plan.slices; ++k) std::remove(SlicePath(path, k).c_str());
  return false;
}

}  // namespace tavrix::package
