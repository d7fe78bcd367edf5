// tavrix-thumbnailer run as a file manager runs it: a PNG of the installer's own icon, at
// most the asked size, or no file at all and a failing exit.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "core/file_exists.h"
#include "support/icon_fixture.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kThumbnailer = std::string(TAVRIX_BIN_DIR) + "/tavrix-thumbnailer";

int RunThumbnailer(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{kThumbnailer};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PngSize {
  int width = 0, height = 0;
};

// The size a PNG file's header gives, or nothing when the file is no PNG.
std::optional<PngSize> ReadPngSize(const std::string& path) {
  const std::string bytes = tavrix::test::ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  auto big = [&](std::size_t at) {
    return int(std::uint8_t(bytes[at])) << 24 | int(std::uint8_t(bytes[at + 1])) << 16 |
           int(std::uint8_t(bytes[at + 2])) << 8 | int(std::uint8_t(bytes[at + 3]));
  };
  return PngSize{big(16), big(20)};
}

fs::path RealInstallers() {
  // Beside the project, or beside the folder of worktrees it is checked out in.
  for (const char* relative : {"../shared/real-installers", "../../shared/real-installers"}) {
    const fs::path folder = fs::path(TAVRIX_SOURCE_DIR) / relative;
    if (fs::is_directory(folder)) return folder;
  }
  return {};
}

using tavrix::testing::BitmapIconImage;
using tavrix::testing::BuildPeWithIcons;

TEST(Thumbnailer, DrawsTheIconScaledDownButNeverUp) {
  const tavrix::test::TempFolder folder;
  const std::string program = folder / "setup.exe";
  tavrix::test::WriteFile(program, BuildPeWithIcons({{16, 32, 1, BitmapIconImage(16)}, {48, 32, 2, BitmapIconImage(48)}}));
  struct Case {
    int size, expected;
  };
  for (const Case c : {Case{32, 32}, Case{48, 48}, Case{256, 48}}) {
    const std::string output = folder / ("thumb-" + std::to_string(c.size) + ".png");
    ASSERT_EQ(RunThumbnailer({"-s", std::to_string(c.size), program, output}), 0) << c.size;
    const auto png = ReadPngSize(output);
    ASSERT_TRUE(png) << c.size;
    EXPECT_EQ(png->width, c.expected);
    EXPECT_EQ(png->height, c.expected);
  }
}

// A file without a usable icon, a damaged one, a missing one or a wrong command line: a
// failing exit and no picture at all.
TEST(Thumbnailer, WritesNothingForFilesWithoutAnIcon) {
  const tavrix::test::TempFolder folder;
  std::string damaged = BuildPeWithIcons({{32, 32, 1, BitmapIconImage(32)}});
  damaged.resize(damaged.size() - 600);  // the image is cut short
  const std::string garbage = BuildPeWithIcons({{32, 32, 1, std::string(4200, '\x28')}});  // a header that lies
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"plain.exe", tavrix::testing::BuildPeWithComments("Inno Setup")},
                        Case{"damaged.exe", damaged}, Case{"garbage.exe", garbage}, Case{"text.exe", "MZ text"}}) {
    const std::string input = folder / c.name, output = folder / (std::string(c.name) + ".png");
    tavrix::test::WriteFile(input, c.bytes);
    EXPECT_NE(RunThumbnailer({"-s", "128", input, output}), 0) << c.name;
    EXPECT_FALSE(fs::exists(output)) << c.name;
  }
  const std::string output = folder / "none.png";
  EXPECT_NE(RunThumbnailer({"-s", "128", folder / "missing.exe", output}), 0);
  EXPECT_EQ(RunThumbnailer({"-s", "0", folder / "plain.exe", output}), 2);
  EXPECT_EQ(RunThumbnailer({"--size", "128", folder / "plain.exe", output}), 2);
  EXPECT_FALSE(fs::exists(output));
}

// Real installers: each shows its own icon; one whose icon group is empty shows none.
TEST(Thumbnailer, ShowsTheIconsOfRealInstallers) {
  const fs::path corpus = RealInstallers();
  if (corpus.empty()) GTEST_SKIP() << "no real installers beside the project";
  const tavrix::test::TempFolder folder;
  struct Case {
    const char* file;
    int side;  // 0: no icon
  };
  for (const Case c : {Case{"googlizer.exe", 32}, Case{"spade-5.1.2.exe", 32}, Case{"setupproject.exe", 128},
                       Case{"sparkle.exe", 128}, Case{"gamex-6.5.2.exe", 128}, Case{"digitizeplot-7.0.0.3.exe", 128},
                       Case{"old/transformacija-4.0.10.exe", 32}, Case{"is-sample.exe", 0}}) {
    const fs::path input = corpus / c.file;
    if (!fs::exists(input)) continue;
    const std::string output = folder / "thumb.png";
    fs::remove(output);
    const int status = RunThumbnailer({"-s", "128", input.string(), output});
    if (c.side == 0) {
      EXPECT_NE(status, 0) << c.file;
      EXPECT_FALSE(fs::exists(output)) << c.file;
      continue;
    }
    EXPECT_EQ(status, 0) << c.file;
    const auto png = ReadPngSize(output);
    ASSERT_TRUE(png) << c.file;
    EXPECT_EQ(png->width, c.side) << c.file;
  }
}

}  // namespace
