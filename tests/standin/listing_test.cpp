// What the stand-in reports without writing files: help, details, listings, -k.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unpacker_run.h"

namespace {

struct ReportCase {
  const char* name;
  const char* tail;  // <S> is the samples folder
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

// Lets a failing case be named by its label rather than printed as raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, PrintTheExpectedLines) {
  const auto& c = GetParam();
  // Only <S> appears in these tails, so the text given for <W> is left empty.
  const auto run = RunStandIn(Expand(c.tail, ""));
  // Each text is searched anywhere in the output, so the order between texts is not checked; a
  // text that ends in "\n" pins where its line ends.
  for (const auto& text : c.present) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
  for (const auto& text : c.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

const ReportCase kReports[] = {
    {"Help", "", {"verbosely list encrypted files"}, {}},
    {"DetailsOfTheDemo", R"( "<S>demo.exe")",
     {"; Version detected: 5500\n", "Compression used: lzma2\n", "Files: 10 ; Bytes: 462\n",
      "Compiled Pascal script: 934 byte(s)\n"},
     {"encrypted", "Disk slices", "(Unicode)", "(Custom)"}},
    {"DetailsCountEmbeddedFilesWithM", R"( -m "<S>demo.exe")", {"Files: 13 ; Bytes: "}, {}},
    {"DetailsOfASplitCustomBuild", R"( "<S>split-0.bin")",
     {"; Version detected: 6002 (Unicode) (Custom)\n", "Files: 6 ; Bytes: 7740 ; Disk slices: 3\n"},
     {"Compiled Pascal script"}},
    {"DetailsNameEncryptedFiles", R"( "<S>encrypted.exe")", {"3 file(s) are encrypted\n"}, {}},
    {"ListingColumns", R"( -v -a "<S>demo.exe")",
     {"Size        Time              Filename\n--------------------------------------\n",
      "        34  2015.09.30 05:32  {app}\\DemoApp.exe\n",
      "        41  2014.12.24 23:59  {sys}\\demohelper.dll\n",
      "        51  2015.03.11 08:27  {app}\\docs\\license.txt\n",
      "  2015.03.11 08:27  install_script.iss\n"},
     {"embedded\\"}},
    {"ListingShowsDuplicatesOnlyWithA", R"( -v "<S>demo.exe")", {"{app}\\license.txt\n"},
     {"{app}\\docs\\license.txt"}},
    {"ListingWithEmbeddedFiles", R"( -v -m -a "<S>demo.exe")",
     {"       934  2015.03.11 08:27  embedded\\CompiledCode.bin\n", "  embedded\\English.isl\n",
      "  embedded\\Russian.isl\n"},
     {}},
    {"EncryptedListing", R"( -k -a "<S>encrypted.exe")",
     {"; Version detected: 5500 (Unicode)\n{app}\\licence.key\n{app}\\secret\\plans.txt\n"
      "{app}\\secret\\tool.dll\n3 file(s) are encrypted\n"},
     {"public.txt"}},
    {"EncryptedListingOfAPlainInstaller", R"( -k -m -a "<S>demo.exe")", {"0 file(s) are encrypted\n"}, {"{app}"}},
    {"BundleListsItsInstallers", R"( -v -a "<S>bundle.exe")",
     {"{app}\\setups\\tool-setup.exe\n", "{app}\\setups\\data-0.bin\n", "{app}\\setups\\data-2.bin\n"},
     {}},
};

// Each test is named by its case's label.
INSTANTIATE_TEST_SUITE_P(StandIn, Reports, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
