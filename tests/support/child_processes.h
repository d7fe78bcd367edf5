// The test program's own child processes as the system sees them: a finished unpacker that
// nobody reaped shows as a zombie here.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavrix::test {

// Children of this process that have ended and wait to be reaped.
inline int ZombieChildren() {
  int zombies = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold blanks and brackets, so read after the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size()) continue;
    const char state = line[close + 2];
    const long parent = std::stol(line.substr(close + 4));
    if (parent == static_cast<long>(getpid()) && state == 'Z') ++zombies;
  }
  return zombies;
}

}  // namespace tavrix::test
