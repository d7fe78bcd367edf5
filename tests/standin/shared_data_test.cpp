// Entries with different destinations that share one stored file: each destination is
// listed and written without -a (which only adds the other copies of one destination).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

// The listing and the extraction, with and without -a, both name and write `paths`.
void ExpectEveryDestination(const std::string& setup, const std::string& work,
                            const std::vector<std::pair<std::string, std::string>>& listedAndWritten,
                            const std::string& bytes) {
  for (const char* all : {"", " -a"}) {
    SCOPED_TRACE(all);
    const auto listing = RunStandIn(" -v" + std::string(all) + Quoted(setup));
    const std::string out = work + "/out" + all;
    const auto run = RunStandIn(" -x -y -b" + std::string(all) + " -d\"" + out + "\"" + Quoted(setup));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [listed, written] : listedAndWritten) {
      EXPECT_NE(listing.output.find(listed + "\n"), std::string::npos) << listed << "\n" << listing.output;
      EXPECT_TRUE(ReadFile(out + "/" + written) == bytes) << written << "\n" << run.output;
    }
  }
}

TEST(SharedStoredFile, EveryDestinationIsListedAndWritten) {
  TempFolder work;
  const std::string picture(4158, 'p');
  std::vector<RealFormatFile> files = {{"{app}\\readme.txt", "read me"},
                                       {"{app}\\WizSmall.bmp", picture},
                                       {"{tmp}\\WizSmall.bmp", picture}};
  files[2].sameDataAs = 1;
  RealFormatOptions options;
  options.layout = RealFormatLayout::k720;
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
  ExpectEveryDestination(setup, work.Path(),
                         {{"{app}\\WizSmall.bmp", "{app}/WizSmall.bmp"}, {"{tmp}\\WizSmall.bmp", "{tmp}/WizSmall.bmp"}},
                         picture);
}

TEST(SharedStoredFile, RealInstaller524) {
  const fs::path setup = fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) /
                                              "../../../shared/real-installers/old/heliumproject-ispack-5.2.4.exe");
  if (!fs::exists(setup)) GTEST_SKIP() << "absent: " << setup;
  TempFolder work;
  // Both destinations hold the same picture; its bytes are the ones -a writes for {app}.
  const auto all = RunStandIn(" -x -y -b -a -d\"" + work.Path() + "/ref\"" + Quoted(setup.string()) +
                              " {app}\\WizModernSmallImage-IS.bmp");
  const std::string picture = ReadFile(work.Path() + "/ref/{app}/WizModernSmallImage-IS.bmp");
  ASSERT_EQ(picture.size(), 4158u) << all.output;
  ExpectEveryDestination(setup.string(), work.Path(),
                         {{"{app}\\WizModernSmallImage-IS.bmp", "{app}/WizModernSmallImage-IS.bmp"},
                          {"{tmp}\\WizModernSmallImage-IS.bmp", "{tmp}/WizModernSmallImage-IS.bmp"}},
                         picture);
}

}  // namespace
