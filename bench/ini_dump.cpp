// The [INI] dump of large sections and the custom-message look-ups: 100,000 INI sections in
// one file, 40,000 files of one section each, 40,000 keys of one section, and 40,000 {cm:}
// look-ups in 40,000 messages. Each must stay linear in the number of entries.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "script/custom_message_constants.h"
#include "script/ini_dump.h"
#include "script/ini_view.h"

using namespace tavrix;
using tavrix::bench::Clock;
using tavrix::bench::Seconds;

namespace {

// Processor seconds since a std::clock() reading; printed beside wall time, it shows whether a
// slow dump was computing or waiting.
double CpuSeconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

// An [INI] section of `count` entries; entry(n) gives the n-th line.
template <typename Entry>
std::vector<std::string> IniScript(int count, Entry entry) {
  // Every script starts with a [Setup] section naming the app, a blank line and the [INI] header,
  // so all generated lines are entries of one [INI] section; a count of 0 leaves just these four
  // lines.
  std::vector<std::string> lines = {"[Setup]", "AppName=Bench", "", "[INI]"};
  for (int n = 0; n < count; ++n) lines.push_back(entry(n));
  return lines;
}

// Builds the script outside the timed span, then times BuildIniDump by both wall clock and
// processor clock and prints how many files and viewer lines the dump produced.
template <typename Entry>
void TimeDump(const char* name, int count, Entry entry, const IniView* messages = nullptr) {
  const std::vector<std::string> lines = IniScript(count, entry);
  DumpInputs inputs;
  inputs.folder = "/out/";
  // Null for the first three cases, which hold no {cm:} constants; only the custom-message case
  // passes a store.
  inputs.constants.customMessages = messages;
  // The same language name that prefixes every key of the message store built in main.
  inputs.constants.languageNames = "english;";
  const auto start = Clock::now();
  const auto cpu = std::clock();
  const IniDump dump = BuildIniDump(lines, inputs);
  std::printf("%-34s %.3f s, processor %.3f s (%zu files, %zu viewer lines)\n", name, Seconds(start),
              CpuSeconds(cpu), dump.files.size(), dump.viewerLines.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Each count can be overridden on the command line; std::atoi gives 0 for text that is not a
  // number, which times an empty section.
  const int sections = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int files = argc > 2 ? std::atoi(argv[2]) : 40000;
  const int lookups = argc > 3 ? std::atoi(argv[3]) : 40000;

  // The c_str() of this temporary string stays valid until the whole call returns, so TimeDump can
  // print it. All entries share one file, each in its own section: for n = 7, Section "Section7"
  // with String "{app}\7".
  TimeDump(("[INI] " + std::to_string(sections) + " sections").c_str(), sections, [](int n) {
    return "Filename: \"{app}\\big.ini\"; Section: \"Section" + std::to_string(n) + "\"; Key: \"Path\"; String: \"{app}\\" +
           std::to_string(n) + "\"";
  });
  // One file per entry, all with the same section and key.
  TimeDump(("[INI] " + std::to_string(files) + " files").c_str(), files, [](int n) {
    return "Filename: \"{app}\\file" + std::to_string(n) + ".ini\"; Section: \"Options\"; Key: \"Path\"; String: \"x\"";
  });
  // One file and one section, with a distinct key per entry.
  TimeDump(("[INI] " + std::to_string(files) + " keys of a section").c_str(), files, [](int n) {
    return "Filename: \"{app}\\keys.ini\"; Section: \"Options\"; Key: \"Key" + std::to_string(n) + "\"; String: \"x\"";
  });

  // A [CustomMessages] section of lookups lines, for n = 3 "english.Message3=text 3".
  std::vector<std::string> store = {"[CustomMessages]"};
  for (int n = 0; n < lookups; ++n) store.push_back("english.Message" + std::to_string(n) + "=text " + std::to_string(n));
  const IniView messages(store);
  // Each entry's value is a single {cm:MessageN}, so the dump does one look-up per entry among
  // lookups messages.
  TimeDump(("[INI] " + std::to_string(lookups) + " {cm:} values").c_str(), lookups, [](int n) {
    return "Filename: \"{app}\\cm.ini\"; Section: \"S" + std::to_string(n) + "\"; Key: \"Text\"; String: \"{cm:Message" +
           std::to_string(n) + "}\"";
  }, &messages);

  // The same look-ups made directly, without the dump, so their cost can be told apart from the
  // dump's.
  ConstantContext context;
  context.customMessages = &messages;
  context.languageNames = "english;";
  const auto start = Clock::now();
  const auto cpu = std::clock();
  std::size_t found = 0;
  // Counts the look-ups that returned non-empty text.
  for (int n = 0; n < lookups; ++n) found += !LookupCustomMessage(context, "Message" + std::to_string(n)).empty();
  std::printf("%-34s %.3f s, processor %.3f s (%zu found)\n",
              (std::to_string(lookups) + " {cm:} look-ups").c_str(), Seconds(start), CpuSeconds(cpu), found);
  return 0;
}
