// A [CustomMessages] entry: name, text and the language it belongs to (-1: all).
#pragma once
#include <cstdint>
#include <string>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

struct CustomMessage {
  std::string name, value;
  std::int32_t language = -1;
};

CustomMessage ReadCustomMessage(ByteReader& r, const RecordContext& c);

}  // namespace tavrix::inno
