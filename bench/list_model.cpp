// Times the file list on a large installer: 100,000 files in 5,000 folders.
// Fills the list from a generated listing, builds the selection menus, sorts by every
// column, changes the size unit, and prints the memory held per entry.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "contents/listing_parser.h"
#include "contents/selection_menus.h"
#include "contents/type_icon_index.h"

using namespace tavrix;

namespace {

// With kFolders, this gives 20 files to a folder, the divisor used when assigning files to folders
// below.
constexpr int kFiles = 100000;
constexpr int kFolders = 5000;

// A listing with a version line, column heads and dashed rules around one line per file. The
// generator is seeded with 42, so every run times the same text.
std::string GenerateListing() {
  std::mt19937 random(42);
  const char* roots[] = {"{app}", "{tmp}", "{sys}", "{cf}", "{userdocs}"};
  const char* extensions[] = {".dll", ".exe", ".txt", ".dat", ".png", ".ini", ".bin", ".xml", "", ".json"};
  std::vector<std::string> folders;
  // Folder i takes root i % 5, lib i % 97 and pkg i, plus "Sub\" when i is a multiple of 7: i = 14
  // gives "{userdocs}\lib14\pkg14\Sub\".
  for (int i = 0; i < kFolders; ++i) {
    // Up to four levels so the folder menu has real submenus.
    std::string folder = std::string(roots[i % 5]) + "\\lib" + std::to_string(i % 97) + "\\pkg" +
                         std::to_string(i) + "\\";
    if (i % 7 == 0) folder += "Sub\\";
    folders.push_back(folder);
  }
  std::string listing = "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n"
                        "--------------------------------------\n";
  char line[512];
  for (int i = 0; i < kFiles; ++i) {
    // Integer division by 20 puts files 0 to 19 in folder 0 and file 99,999 in folder 4,999.
    const std::string& folder = folders[static_cast<std::size_t>(i / (kFiles / kFolders))];
    // One line per file: the size right-aligned in ten columns, a date and time, then the folder,
    // a random six-digit name and an extension; the empty extension gives names without one.
    std::snprintf(line, sizeof line, "%10llu  %04u.%02u.%02u %02u:%02u  %sfile_%06u%s\n",
                  static_cast<unsigned long long>(random() % 50000000), static_cast<unsigned>(1995 + random() % 30),
                  static_cast<unsigned>(1 + random() % 12), static_cast<unsigned>(1 + random() % 28),
                  static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60), folder.c_str(), static_cast<unsigned>(random() % 1000000),
                  extensions[random() % 10]);
    listing += line;
  }
  listing += "--------------------------------------\n";
  return listing;
}

// Runs the work once and returns the elapsed steady-clock time in milliseconds.
template <typename F>
double Milliseconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const std::string listing = GenerateListing();
  std::printf("listing: %d files in %d folders, %.1f MB of output\n", kFiles, kFolders, listing.size() / 1048576.0);

  FileList list;
  TypeIconIndex icons;
  ListingFill fill;
  const double parse = Milliseconds([&] {
    // The bracket is created inside the timed lambda and destroyed when it ends, so whatever it
    // does on either side of the fill is part of the parse time.
    FileListUpdate bracket(list);
    list.Clear();
    fill = FillFileList(listing, list, icons);
  });
  std::printf("parse into the list: %8.1f ms (%zu entries, %zu folders)\n", parse, list.Count(), list.FolderCount());

  std::size_t menuItems = 0;
  // The timing includes gathering a view of every folder name from the list, not only building the
  // two menus.
  const double menus = Milliseconds([&] {
    const auto typeMenu = BuildTypeMenu(icons);
    std::vector<std::string_view> folders;
    for (std::size_t i = 0; i < list.FolderCount(); ++i) folders.push_back(list.Folder(i));
    menuItems = typeMenu.size() + BuildFolderMenu(folders).items.size();
  });
  std::printf("type and folder menus: %6.1f ms (%zu items)\n", menus, menuItems);

  const char* columns[] = {"Path", "Name", "Size", "Date"};
  // Each column is sorted ascending, then descending from the order the first sort left; the four
  // names label columns 0 to 3.
  for (int column = 0; column < ColumnCount; ++column) {
    const double ascending = Milliseconds([&] { list.SortBy(column, true); });
    const double descending = Milliseconds([&] { list.SortBy(column, false); });
    std::printf("sort by %-4s: %6.1f ms ascending, %6.1f ms descending\n", columns[column], ascending, descending);
  }

  std::size_t characters = 0;
  // The unit change is timed alone; formatting every row's size text afterwards is timed
  // separately, and its lengths are summed so the formatting results are used.
  const double unit = Milliseconds([&] { list.SetUnit(SizeUnit::KB); });
  const double formatAll = Milliseconds([&] {
    for (std::size_t row = 0; row < list.Count(); ++row) characters += list.SizeText(row).size();
  });
  std::printf("change unit: %.3f ms; formatting every size text once: %.1f ms (%zu chars)\n", unit, formatAll,
              characters);

  // The result is discarded; only the time of the search counts.
  const double find = Milliseconds([&] { (void)list.FindRow("{userdocs}\\lib96\\mod", 1, true); });
  std::printf("row find over the list: %.2f ms\n", find);

  std::printf("memory: %zu bytes held, %.1f bytes per entry (record %zu bytes)\n", list.MemoryBytes(),
              static_cast<double>(list.MemoryBytes()) / static_cast<double>(list.Count()), sizeof(FileEntry));
  // Exits with 1 when the fill reported other than 100,000 entries.
  return fill.entries == static_cast<std::size_t>(kFiles) ? 0 : 1;
}
