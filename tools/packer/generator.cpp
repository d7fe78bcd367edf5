/*
 * Produces a synthetic WriteSpec with many files, a matching script and fixed settings. A xorshift
 * generator seeded with a constant makes the sizes, the content seeds and therefore the whole
 * package identical on every run. Each item's bytes are regenerated from its own seed when the
 * writer asks for them, so no content is held in memory beforehand.
 */
#include "packer/generator.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace tavrix::packer {

namespace {

// A 64-bit xorshift step. A state of zero would stay zero, so seeds are kept nonzero.
std::uint64_t Next(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

}  // namespace

package::WriteSpec GenerateSpec(const GenerateOptions& o) {
  package::WriteSpec plan;
  plan.version = "5.5.0";
  plan.unicode = true;
  plan.compression = "lzma2";
  plan.slices = o.slices;
  if (o.exe) plan.exe = package::ExeStub{};
  std::string files;
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  const std::uint32_t folders = o.folders ? o.folders : 1;
  char path[96];
  for (std::uint32_t i = 0; i < o.files; ++i) {
    // Files are spread evenly over the folders. Example: 10 files in 3 folders gives folder 0 for
    // files 0-3, folder 1 for 4-6 and folder 2 for 7-9; the 64-bit product avoids overflow.
    const std::uint32_t folder = static_cast<std::uint32_t>(std::uint64_t{i} * folders / o.files);
    std::snprintf(path, sizeof path, "{app}\\data\\folder%05u\\file%06u.dat", folder, i);
    // Sizes are uniform in 0..2*averageSize, so their mean is averageSize.
    const std::uint64_t size = o.averageSize ? Next(state) % (2 * o.averageSize + 1) : 0;
    // Setting the low bit keeps every content seed nonzero.
    const std::uint64_t seed = Next(state) | 1;
    plan.items.push_back({[size, seed](std::string& bytes, std::string&) {
                            bytes.resize(size);
                            std::uint64_t s = seed;
                            for (std::size_t at = 0; at < size; at += 8) {
                              const std::uint64_t v = Next(s);
                              // The last word is cut to the bytes that remain, for sizes that are
                              // not a multiple of 8.
                              std::memcpy(bytes.data() + at, &v, std::min<std::size_t>(8, size - at));
                            }
                            return true;
                          },
                          false});
    char date[32];
    // Dates cycle through valid fields; file 0 gets "2010.01.01 00:00".
    std::snprintf(date, sizeof date, "20%02u.%02u.%02u %02u:%02u", 10 + i % 10, 1 + i % 12, 1 + i % 28,
                  i % 24, i % 60);
    plan.entries.push_back({path, date, i});
    // DestDir is the entry path up to its last backslash, for example "{app}\data\folder00000".
    files += "Source: \"" + std::string(path) + "\"; DestDir: \"" +
             std::string(path, std::strrchr(path, '\\') - path) + "\"";
    if (o.destNames) files += "; DestName: \"renamed" + std::to_string(i) + ".dat\"";
    files += "\r\n";
  }
  plan.script = "[Setup]\r\nAppName=Generated\r\nAppVerName=Generated 1.0\r\n"
                "DefaultDirName={pf}\\Generated\r\n\r\n[Files]\r\n" + files;
  return plan;
}

}  // namespace tavrix::packer
