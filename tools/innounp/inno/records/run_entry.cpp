#include "innounp/inno/records/run_entry.h"

namespace tavrix::inno {

RunEntry ReadRunEntry(ByteReader& r, const RecordContext& c) {
  const SetupVersion& v = c.version;
  RunEntry e;
  e.filename = c.Text(r);
  e.parameters = c.Text(r);
  e.workingDir = c.Text(r);
  e.runOnceId = c.Text(r);
  if (v >= V(2, 0, 2)) e.statusMsg = c.Text(r);
  if (v >= V(5, 1, 13)) e.verb = c.Text(r);
  e.description = c.Text(r);
  e.conditions = ReadConditions(r, c);
  if (v >= V(7, 0, 0, 1)) e.onLog = c.Text(r);
  e.windows = ReadWindowsVersions(r);
  r.I32();  // show command
  // Wait 0, the default, adds no flag.
  const unsigned wait = r.Enum(3, "run wait");
  if (wait == 1) e.flags.emplace_back("nowait");
  if (wait == 2) e.flags.emplace_back("waituntilidle");
  if (v >= V(7, 0, 0, 3)) {
    static const char* const kBitness[] = {"", "32bit", "64bit", "", ""};
    // Bitness values 0, 3 and 4 map to empty names and add no flag.
    if (const char* bitness = kBitness[r.Enum(5, "run bitness")]; *bitness) e.flags.emplace_back(bitness);
  }
  std::vector<const char*> names = {"shellexec", "skipifdoesntexist", "postinstall", "unchecked",
                                    "skipifsilent", "skipifnotsilent", "hidewizard"};
  // pop_back removes hidewizard, the last name so far, which leaves six bits before 2.0.8.
  if (v < V(2, 0, 8)) names.pop_back();  // hidewizard came in 2.0.8
  // 32bit and 64bit came in 5.1.10 and became the entry's bitness in 7.0.0.3.
  if (v >= V(5, 1, 10) && v < V(7, 0, 0, 3))
    for (const char* name : {"32bit", "64bit"}) names.push_back(name);
  if (v >= V(5, 2, 0)) names.push_back("runasoriginaluser");
  if (v >= V(6, 1, 0)) names.push_back("dontlogparameters");
  if (v >= V(6, 3, 0)) names.push_back("logoutput");
  const auto flags = r.Flags(static_cast<unsigned>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i)
    if (flags >> i & 1) e.flags.emplace_back(names[i]);
  return e;
}

}  // namespace tavrix::inno
