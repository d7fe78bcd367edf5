// A script procedure's bytecode decoded into instructions, and the stack facts the rebuilding
// of its source needs: the depth before each instruction and how many slots are locals.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/container.h"
#include "disasm/instruction.h"

namespace tavrix::disasm {

struct DecodedProc {
  std::vector<Instruction> code;
  bool complete = true;
  std::string reason;  // why decoding stopped
  std::uint32_t stoppedAt = 0;
};

DecodedProc DecodeProc(const Container& c, std::string_view code);

// Index of the instruction starting at `offset`, or -1 (the end of the code is code.size()).
std::int64_t InstructionAt(const std::vector<Instruction>& code, std::int64_t offset,
                           std::size_t length);

struct StackFacts {
  bool sound = false;
  std::string reason;               // why not
  std::vector<std::uint32_t> depth;  // slots in use before each instruction
  std::uint32_t locals = 0;          // slots pushed first and held to the end: the var section
  std::vector<std::uint32_t> localTypes;
};

// Follows every path through the code. Not sound when a jump leaves the procedure or lands
// inside an instruction, two paths meet with different depths, or the stack underflows.
StackFacts AnalyseStack(const DecodedProc& d, std::size_t length);

}  // namespace tavrix::disasm
