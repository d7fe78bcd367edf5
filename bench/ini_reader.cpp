// Reading large INI texts: a 10 MB settings file and a 10 MB script with many sections.
// Both readers must stay linear in the size of the text.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/ascii_text.h"
#include "script/ini_view.h"
#include "settings/ini_image.h"

using namespace tavrix;
using tavrix::bench::Clock;
using tavrix::bench::Seconds;

namespace {

// About `bytes` of text: many small sections with a few keys each, headers all different.
std::string ManySections(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (std::size_t n = 0; text.size() < bytes; ++n) {
    text += "[Section" + std::to_string(n) + "]\r\n";
    text += "Name=value " + std::to_string(n) + "\r\nOther=" + std::to_string(n * 7) + "\r\n";
  }
  return text;
}

double CpuSeconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

}  // namespace

// Wall time and processor time are both printed: on a loaded machine the second is the figure.
int main() {
  const std::string text = ManySections(10u << 20);
  const std::vector<std::string> lines = SplitLines(text);

  auto start = Clock::now();
  auto cpu = std::clock();
  const IniImage image = IniImage::Parse(text);
  std::printf("settings file 10 MB, %zu sections: %.3f s, processor %.3f s (value %s)\n",
              image.Sections().size(), Seconds(start), CpuSeconds(cpu),
              image.Value("section1000", "name").value_or("?").c_str());

  start = Clock::now();
  cpu = std::clock();
  const IniView view(lines);
  const std::string setup = view.Read("SECTION1000", "Other");
  std::printf("script 10 MB, %zu lines: %.3f s, processor %.3f s (value %s)\n", lines.size(),
              Seconds(start), CpuSeconds(cpu), setup.c_str());
  return 0;
}
