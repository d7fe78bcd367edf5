// One script procedure rebuilt as Pascal: its var section and its statements.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

struct PascalOptions {
  // Code page of 8-bit texts: 0 writes their bytes beyond ASCII as #n codes.
  unsigned codePage = 0;
  // Names of the DLL imports by procedure number (DllImportNames); none: their own names.
  const std::vector<std::string>* importNames = nullptr;
};

struct RebuiltProc {
  bool rebuilt = false;
  std::string reason;               // why not: the caller shows the listing instead
  std::vector<std::string> locals;  // "Local1: Integer"
  std::vector<std::string> labels;  // labels the goto fallback needed
  std::vector<std::string> body;    // statement lines, indented from the procedure's begin
  // The types the calls of each DLL import pass: the result's first, then each argument's;
  // kNone where a call does not tell.
  std::map<std::uint32_t, std::vector<std::uint32_t>> importTypes;
};

RebuiltProc RebuildProc(const Container& c, std::uint32_t proc, const PascalOptions& options);

}  // namespace tavrix::disasm
