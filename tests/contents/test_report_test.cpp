// The test run's output read into the files checked and the damaged ones, in the shapes
// both of the unpacker's readers print.
#include <gtest/gtest.h>

#include "contents/test_report.h"

namespace tavrix {
namespace {

// Mixes CRLF and LF lines. The "Version detected" line counts for nothing. The two "data error"
// lines come after both "#4" and "#5" and still name their files. The encryption error names no
// file, so it marks the entry read just before it.
TEST(TestReport, DamagedFilesFromEveryShapeOfTheirLines) {
  const TestReport report = ParseTestOutput(
      "; Version detected: 6400\r\n"
      "#1 {app}\\ok.txt\r\n"
      "#2 {app}\\bad one.dll\r\n"
      "Error: The source file is corrupted: {app}\\bad one.dll\r\n"
      "#3 {app}\\short.bin\n"
      "Error: The source file is corrupted (it ends early): {app}\\short.bin\n"
      "#4 {app}\\a.txt\n"
      "#5 {app}\\b.txt\n"
      "Error: The source file is corrupted (data error): {app}\\a.txt\n"
      "Error: The source file is corrupted (data error): {app}\\b.txt\n"
      "#6 {app}\\secret.key\n"
      "Error: this file is encrypted but no password has been specified\n"
      "#7 {app}\\last.txt\n");
  // `tested` counts the numbered entry lines, 7 here.
  EXPECT_EQ(report.tested, 7u);
  EXPECT_EQ(report.damaged, (std::vector<std::string>{"{app}\\bad one.dll", "{app}\\short.bin", "{app}\\a.txt",
                                                      "{app}\\b.txt", "{app}\\secret.key"}));
  EXPECT_TRUE(report.critical.empty());
}

// The critical line is stored whole, and it does not make the file before it count as damaged.
TEST(TestReport, ACriticalErrorIsKeptApart) {
  const TestReport report = ParseTestOutput(
      "#1 {app}\\x.txt\nCritical error: Could not find a necessary file: \"/s/setup-2.bin\"\n");
  EXPECT_TRUE(report.damaged.empty());
  EXPECT_EQ(report.critical, (std::vector<std::string>{"Critical error: Could not find a necessary file: \"/s/setup-2.bin\""}));
}

}  // namespace
}  // namespace tavrix
