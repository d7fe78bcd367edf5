// The folder menu of one very deep path: building it must stay linear in the depth.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "contents/selection_menus.h"

using namespace tavrix;
using tavrix::bench::Clock;
using tavrix::bench::Seconds;

int main() {
  for (int depth : {20000, 40000, 80000}) {
    std::string folder;
    for (int level = 0; level < depth; ++level) folder += "d\\";
    const std::vector<std::string_view> folders{folder};
    const auto start = Clock::now();
    const FolderMenu menu = BuildFolderMenu(folders, FolderMenuOptions{});
    std::printf("folder menu, %d levels: %.3f s (%zu items)\n", depth, Seconds(start), menu.items.size());
  }
  return 0;
}
