// What a call takes from the stack: the result slot and each parameter's mode, read from the
// called procedure's declaration.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

struct CallShape {
  bool known = false;
  bool hasResult = false;
  std::vector<bool> byReference;  // first parameter first
  // Class members: the member's name; a property is read or written on its first argument.
  enum Kind { kPlain, kMethod, kPropertyRead, kPropertyWrite } kind = kPlain;
  std::string member;
};

CallShape ShapeOf(const Container& c, std::uint32_t proc);

}  // namespace tavrix::disasm
