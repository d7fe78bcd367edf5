// The engine's own built-ins (Length, SetLength, Inc, GetArrayLength, ...) that take any type:
// the compiler registers them without a parameter list and adds the parameters afterwards, so
// the stored declaration holds only the result flag while every call still pushes the
// arguments.
#pragma once
#include <string>

#include "disasm/container.h"

namespace tavrix::disasm {

// The result flag and parameter modes of an engine-registered import (0 by value, 1 by
// reference): the stored bytes, or the engine's own list for a built-in stored without one.
std::string ImportModes(const Container& c, const ProcRecord& p);

}  // namespace tavrix::disasm
