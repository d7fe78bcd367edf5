// Times the selection commands, the list search and the encrypted-file marking on 100,000
// rows. With the stand-in unpacker and the packer at hand it also times the stand-in's own
// -v and -k runs of a generated package of that size, so the marking's share shows.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "contents/list_search.h"
#include "contents/selection_model.h"
#include "contents/type_icon_index.h"
#include "core/ascii_text.h"
#include "extract/encrypted_detection.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

// Extensions picked by row number modulo 8: row 2 of each eight is .txt, row 6 has none and row 7
// has the mixed-case ".Iss".
const char* const kTypes[] = {".dll", ".exe", ".txt", ".ini", ".dat", ".bmp", "", ".Iss"};

void Fill(FileList& list, TypeIconIndex& icons, std::size_t rows) {
  char folder[64];
  char name[64];
  for (std::size_t i = 0; i < rows; ++i) {
    std::snprintf(folder, sizeof folder, "{app}\\group%02zu\\folder%04zu\\", i % 20, i % 5000);
    std::snprintf(name, sizeof name, "File%06zu%s", i, kTypes[i % 8]);
    list.Add(folder, name, 1000 + i * 7, 0, BundledState::No, icons.IndexFor(name));
  }
}

// Runs the work once and prints the time from Seconds in milliseconds.
template <typename Work>
void Time(const char* what, Work work) {
  const auto start = Clock::now();
  work();
  std::printf("%-44s %8.2f ms\n", what, Seconds(start) * 1000);
}

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Generates a package of 100,000 files with tavrix-pack, times innounp's -v and -k runs on it,
// rebuilds the rows from the -v output and times the marking of the -k output on them. The last
// ratio, (-k + marking) / -v, shows what the marking adds.
void StandInFigures() {
  const std::string folder = std::filesystem::temp_directory_path() / "tavrix-bench-selection/";
  std::filesystem::create_directories(folder);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "large.exe";
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", "100000", "--folders", "5000", "--size", "16"},
             folder + "pack.txt") < 0 ||
      !std::filesystem::exists(package)) {
    std::printf("stand-in not available: no unpacker figures\n");
    return;
  }
  const double listing = RawRun({bin + "innounp.exe", "-v", "-a", package}, folder + "v.txt");
  const double encrypted = RawRun({bin + "innounp.exe", "-k", "-a", package}, folder + "k.txt");
  // The rows of the package as the listing names them.
  FileList list;
  for (const std::string& line : SplitLines(ReadAll(folder + "v.txt"))) {
    // Only rows pass: at least 31 characters and a digit in column 9, the last column of the
    // right-aligned size. The version line, the header and the dashed rules fail this test.
    if (line.size() < 31 || line[9] < '0' || line[9] > '9') continue;
    // The path starts at column 30: ten columns of size, two spaces, the 16 characters of the date
    // and time, then two more spaces.
    const std::string path = line.substr(30);
    const std::size_t slash = path.rfind('\\');
    // The split falls after the last backslash: "{app}\a\b.dll" gives the folder "{app}\a\" and
    // the name "b.dll", and a path with no backslash has an empty folder.
    const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
    list.Add(path.substr(0, split), path.substr(split), 16, 0, BundledState::No, -1);
  }
  const RunResult run{RunOutcome::Completed, 0, ReadAll(folder + "k.txt")};
  const auto start = Clock::now();
  MarkFromEncryptedListing(list, run, {});
  const double mark = Seconds(start);
  std::printf("stand-in -v %zu rows: %.3f s; -k %.3f s + marking %.3f s = x%.2f of -v\n", list.Count(), listing,
              encrypted, mark, (encrypted + mark) / listing);
  std::filesystem::remove_all(folder);
}

}  // namespace

int main() {
  constexpr std::size_t kRows = 100000;
  FileList list;
  TypeIconIndex icons;
  Fill(list, icons, kRows);
  SelectionModel selection;
  // The selection is sized to the list before any command uses it.
  selection.Reset(list);

  Time("select all", [&] { selection.SelectAll(); });
  Time("invert (all selected)", [&] { selection.Invert(); });
  // Selects the .txt rows (2, 10, 18, and so on), so the invert that follows starts from a sparse
  // selection.
  selection.SelectType(list, ".txt");
  Time("invert (every 8th row selected)", [&] { selection.Invert(); });
  Time("select by type .dll", [&] { selection.SelectType(list, ".dll"); });
  Time("select by folder {app}\\group07\\", [&] { selection.SelectFolder(list, "{app}\\group07\\"); });
  Time("select by folder {app}\\ (every row)", [&] { selection.SelectFolder(list, "{app}\\"); });
  Time("selection-mode clicks on 1,000 rows", [&] {
    // 1,000 clicks, on rows 0, 100, ..., 99,900.
    for (std::size_t row = 0; row < 100000; row += 100) selection.Click(row, false, false, true);
  });
  std::printf("  (%zu rows selected, %llu bytes)\n", selection.Count(),
              static_cast<unsigned long long>(selection.Bytes()));

  ListSearch search;
  const ListSearchOptions anyCase{false, true, SearchRange::PathName};
  const ListSearchOptions exactCase{true, true, SearchRange::PathName};
  Time("find next, no match, path + name, any case", [&] { search.Find(list, selection, "nothing", anyCase, true, false); });
  Time("find next, no match, path + name, exact case", [&] { search.Find(list, selection, "nothing", exactCase, true, false); });
  Time("find next, last row, name", [&] {
    // Only the last row, File099999.Iss, holds this name, so the search has to go through the
    // whole list.
    search.Find(list, selection, "File099999", {false, true, SearchRange::Name}, false, false);
  });
  // Every row was added with BundledState::No, so nothing is found.
  Time("find next, #bundled, none", [&] { search.Find(list, selection, "#bundled", anyCase, false, false); });

  // -k output naming every tenth row.
  RunResult listed{RunOutcome::Completed, 0, "; Version detected: 5500\n"};
  // One path for every tenth row, 10,000 in all, which matches the count line that follows.
  for (std::size_t row = 0; row < kRows; row += 10) listed.output += list.Path(row) + "\n";
  listed.output += "10000 file(s) are encrypted\n";
  Time("encrypted marking, 10,000 of 100,000 listed", [&] { MarkFromEncryptedListing(list, listed, {}); });

  // Runs last; without the generated package it prints a note and returns.
  StandInFigures();
}
