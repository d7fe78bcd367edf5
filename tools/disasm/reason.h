// The reader's one way of reporting damage: a false result with a one-line reason.
#pragma once
#include <string>

namespace tavrix::disasm {

inline bool Fail(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

}  // namespace tavrix::disasm
