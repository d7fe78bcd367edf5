// One script procedure rebuilt as Pascal: its var section and its statements.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

struct PascalOptions {
  // Code page of 8-bit texts: 0 writes their bytes beyond ASCII as #n codes.
  unsigned codePage = 0;
};

struct RebuiltProc {
  bool rebuilt = false;
  std::string reason;               // why not: the caller shows the listing instead
  std::vector<std::string> locals;  // "Local1: Integer"
  std::vector<std::string> labels;  // labels the goto fallback needed
  std::vector<std::string> body;    // statement lines, indented from the procedure's begin
};

RebuiltProc RebuildProc(const Container& c, std::uint32_t proc, const PascalOptions& options);

}  // namespace tavrix::disasm
