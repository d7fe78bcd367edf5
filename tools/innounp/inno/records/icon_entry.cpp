/*
 * Decodes one [Icons] record in stored order, with the version deciding which texts and flags
 * exist. The show command, close-on-exit value and hot key are read only to advance the reader.
 */
#include "innounp/inno/records/icon_entry.h"

namespace tavrix::inno {

IconEntry ReadIconEntry(ByteReader& r, const RecordContext& c) {
  const SetupVersion& v = c.version;
  IconEntry e;
  e.name = c.Text(r);
  e.filename = c.Text(r);
  e.parameters = c.Text(r);
  e.workingDir = c.Text(r);
  e.iconFile = c.Text(r);
  e.comment = c.Text(r);
  e.conditions = ReadConditions(r, c);
  if (v >= V(5, 3, 5)) e.appUserModelId = c.Text(r);
  if (v >= V(6, 1, 0)) r.Skip(16);  // toast activator CLSID
  e.windows = ReadWindowsVersions(r);
  e.iconIndex = r.I32();
  r.I32();  // show command
  r.Enum(3, "CloseOnExit");
  if (v >= V(2, 0, 7)) r.U16();  // hot key
  // The name list grows with the version so that r.Flags reads exactly as many bits as are stored.
  // The unnamed 6.1 bit is read but adds no flag.
  std::vector<const char*> names = {"uninsneveruninstall", "createonlyiffileexists", "useapppaths"};
  if (v >= V(5, 0, 3) && v < V(6, 3, 0)) names.push_back("foldershortcut");
  if (v >= V(5, 4, 2)) names.push_back("excludefromshowinnewinstall");
  if (v >= V(5, 5, 0)) names.push_back("preventpinning");
  if (v >= V(6, 1, 0)) names.push_back("");  // has a toast activator CLSID
  const auto flags = r.Flags(static_cast<unsigned>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((flags >> i & 1) && *names[i]) e.flags.emplace_back(names[i]);
  return e;
}

}  // namespace tavrix::inno
