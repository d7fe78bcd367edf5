/*
 * Reads one custom message record: two texts, then its 32-bit language index.
 */
#include "innounp/inno/records/custom_message.h"

namespace tavrix::inno {

CustomMessage ReadCustomMessage(ByteReader& r, const RecordContext& c) {
  CustomMessage m;
  m.name = c.Text(r);
  m.value = c.Text(r);
  m.language = r.I32();
  return m;
}

}  // namespace tavrix::inno
