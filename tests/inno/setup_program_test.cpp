// The setup program inside an installer (listed as embedded\uninstall.exe): its block
// decoded, the call-instruction transform undone over the whole program, the loader's
// CRC-32 checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <optional>
#include <unistd.h>
#include <zlib.h>

#include "innounp/inno/loader/setup_program.h"
#include "support/temp_folder.h"

using namespace tavrix::inno;
namespace fs = std::filesystem;

namespace {

std::string U32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

std::uint32_t Crc(const std::string& s) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// An uncompressed block as the compiler frames one: checksummed size and flag, then
// 4096-byte chunks each led by its CRC-32.
std::string StoredBlock(const std::string& data) {
  std::string framed;
  for (std::size_t at = 0; at < data.size(); at += 4096) {
    const std::string chunk = data.substr(at, 4096);
    framed += U32(Crc(chunk)) + chunk;
  }
  const std::string head = U32(static_cast<std::uint32_t>(framed.size())) + std::string(1, '\0');
  return U32(Crc(head)) + head + framed;
}

// The compiler's side of the transform (newer generation): addresses after E8/E9 made
// absolute, the high byte flipped when bit 23 of the relative address is set.
std::string Transform(std::string b) {
  for (std::size_t i = 0; i + 4 < b.size();) {
    const auto op = static_cast<unsigned char>(b[i++]);
    if ((op & 0xFE) != 0xE8) continue;
    const auto high = static_cast<unsigned char>(b[i + 3]);
    if (high == 0x00 || high == 0xFF) {
      const std::uint32_t rel = static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8 |
                                static_cast<unsigned char>(b[i + 2]) << 16;
      if (rel & 0x800000) b[i + 3] = static_cast<char>(~high);
      const std::uint32_t abs = rel + ((i + 4) & 0xFFFFFF);
      for (int k = 0; k < 3; ++k) b[i + k] = static_cast<char>(abs >> (8 * k));
    }
    i += 4;
  }
  return b;
}

// A program with calls forward and backward, across 64 KiB borders and at the very end.
std::string Program() {
  std::string p = "MZ";
  for (std::uint32_t i = 0; p.size() < 150000; ++i) {
    p += "\xE8" + U32(i % 3 == 0 ? 0xFFFFF000u - i : 0x00000100u + i * 7);
    p += std::string(i % 11, static_cast<char>(0x90));
  }
  return p + "\xE9\x01\x02";
}

class SetupProgram : public ::testing::Test {
 protected:
  void SetUp() override { path_ = folder_ / "setup.exe"; }

  std::optional<std::string> Read(const std::string& stored, std::uint32_t size, std::uint32_t crc) {
    std::ofstream(path_, std::ios::binary) << "LOADER" + StoredBlock(stored);
    InputFile file;
    int error = 0;
    EXPECT_TRUE(file.Open(path_, error));
    LoaderOffsets offsets;
    offsets.program = 6;
    offsets.programSize = size;
    offsets.programCrc = crc;
    return ReadSetupProgram(file, offsets, *ParseSetupVersion("Inno Setup Setup Data (6.1.0) (u)"));
  }

  tavrix::test::TempFolder folder_;
  std::string path_;
};

TEST_F(SetupProgram, DecodesToTheOriginalBytes) {
  const std::string program = Program();
  const std::string stored = Transform(program);
  ASSERT_NE(stored, program);
  const auto read = Read(stored, static_cast<std::uint32_t>(program.size()), Crc(program));
  ASSERT_TRUE(read);
  EXPECT_TRUE(*read == program);
}

TEST_F(SetupProgram, DamageGivesNothing) {
  const std::string program = Program();
  const std::string stored = Transform(program);
  const auto size = static_cast<std::uint32_t>(program.size());
  EXPECT_FALSE(Read(stored, size, Crc(program) ^ 1));                // the CRC fails
  EXPECT_FALSE(Read(stored, size + 1, Crc(program)));                // more than the block holds
  EXPECT_FALSE(Read(stored.substr(0, 5000), size, Crc(program)));    // cut short
  EXPECT_FALSE(Read(stored, 0, 0));                                  // none at all
}

}  // namespace
