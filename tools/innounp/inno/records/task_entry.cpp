/*
 * Reads one [Tasks] record field by field, skipping the fields a data version lacks, and turns its
 * flag set into the script's flag names.
 */
#include "innounp/inno/records/task_entry.h"

namespace tavrix::inno {

TaskEntry ReadTaskEntry(ByteReader& r, const RecordContext& c) {
  TaskEntry t;
  t.name = c.Text(r);
  t.description = c.Text(r);
  t.groupDescription = c.Text(r);
  t.components = c.Text(r);
  if (c.version >= V(4, 0, 1)) t.languages = c.Text(r);
  if (c.version >= V(4, 0, 0)) {  // before: no check, level or used
    t.check = c.Text(r);
    // From 6.7 the level is a single byte; before that it is a 32-bit signed number.
    t.level = c.version >= V(6, 7, 0) ? r.U8() : r.I32();
    r.Bool();  // used
  }
  t.windows = ReadWindowsVersions(r);
  // restart came in 2.0.5, checkedonce in 2.0.6, dontinheritcheck in 4.2.3
  const unsigned count = c.version >= V(4, 2, 3) ? 5 : c.version >= V(2, 0, 6) ? 4 : c.version >= V(2, 0, 5) ? 3 : 2;
  const auto flags = r.Flags(count);
  static const char* const kNames[] = {"exclusive", "unchecked", "restart", "checkedonce",
                                       "dontinheritcheck"};
  // Bit i of the set maps to kNames[i], so with four flags a stored value of 6 gives "unchecked"
  // and "restart".
  for (unsigned i = 0; i < count; ++i)
    if (flags >> i & 1) t.flags.emplace_back(kNames[i]);
  return t;
}

}  // namespace tavrix::inno
