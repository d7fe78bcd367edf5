// Decoding a procedure, and the stack depth along every path through it.
#include "disasm/proc_code.h"

#include <algorithm>

namespace tavrix::disasm {

// Decodes instructions one after another from offset 0, each starting where the last one ended.
// The first failure stops decoding, marks the result incomplete and records the failing offset,
// keeping the instructions decoded before it; DecodeInstruction supplies the reason.
DecodedProc DecodeProc(const Container& c, std::string_view code) {
  DecodedProc d;
  std::uint32_t at = 0;
  while (at < code.size()) {
    Instruction ins;
    if (!DecodeInstruction(code, at, c, ins, d.reason)) {
      d.complete = false;
      d.stoppedAt = at;
      break;
    }
    at += ins.size;
    d.code.push_back(std::move(ins));
  }
  return d;
}

std::int64_t InstructionAt(const std::vector<Instruction>& code, std::int64_t offset,
                           std::size_t length) {
  // An offset equal to the code's length is the end of the procedure and maps to the end index.
  // For example, length 20 with 5 instructions returns 5, so a jump to the end stays valid.
  if (offset == static_cast<std::int64_t>(length)) return static_cast<std::int64_t>(code.size());
  // The binary search relies on the instructions being sorted by offset, which DecodeProc's
  // in-order appending guarantees.
  const auto it = std::lower_bound(code.begin(), code.end(), offset,
                                   [](const Instruction& i, std::int64_t v) { return i.offset < v; });
  // An offset past the code, or one that falls inside an instruction, matches no start and yields
  // -1.
  if (it == code.end() || it->offset != offset) return -1;
  return it - code.begin();
}

namespace {

// Gives the net change in stack slots; every opcode not listed counts as 0.
int StackEffect(const Instruction& i) {
  switch (i.opcode) {
    case kPush: case kPushVar: case kPushType: return 1;
    case kPop: case kPopGoto: return -1;
    case kPop2Goto: return -2;
    default: return 0;
  }
}

// Only these four opcodes end a path; every other instruction also continues to the next one.
bool FallsThrough(const Instruction& i) {
  switch (i.opcode) {
    case kGoto: case kPopGoto: case kPop2Goto: case kReturn: return false;
    default: return true;
  }
}

constexpr std::uint32_t kUnseen = 0xFFFFFFFF;

}  // namespace

StackFacts AnalyseStack(const DecodedProc& d, std::size_t length) {
  StackFacts f;
  const std::size_t n = d.code.size();
  // Holds n + 1 entries; the last entry is the depth at the end of the code.
  f.depth.assign(n + 1, kUnseen);
  std::vector<std::size_t> work;
  // The first visit records the depth and queues the index. A later visit must bring the same
  // depth.
  auto reach = [&](std::int64_t index, std::uint32_t depth, std::string& why) {
    if (index < 0) return (why = "a jump lands outside the procedure or inside an instruction"), false;
    auto& seen = f.depth[static_cast<std::size_t>(index)];
    if (seen == kUnseen) {
      seen = depth;
      work.push_back(static_cast<std::size_t>(index));
    } else if (seen != depth) {
      return (why = "two paths meet with different stack depths"), false;
    }
    return true;
  };
  // Every jump, reached or not, must land on an instruction: the rebuilding reads them all.
  for (const Instruction& i : d.code)
    for (const std::int64_t t : i.targets)
      if (t != kNoTarget && InstructionAt(d.code, t, length) < 0)
        return (f.reason = "a jump lands outside the procedure or inside an instruction"), f;
  if (!reach(0, 0, f.reason)) return f;
  while (!work.empty()) {
    const std::size_t at = work.back();
    work.pop_back();
    if (at == n) continue;  // the end of the code
    const Instruction& i = d.code[at];
    // Targets and the next instruction both receive the depth after this instruction's effect. For
    // example, a kPopGoto reached at depth 3 sends depth 2 to its target.
    const std::int64_t after = static_cast<std::int64_t>(f.depth[at]) + StackEffect(i);
    if (after < 0) return (f.reason = "the stack underflows"), f;
    const auto depth = static_cast<std::uint32_t>(after);
    for (const std::int64_t t : i.targets)
      if (t != kNoTarget && !reach(InstructionAt(d.code, t, length), depth, f.reason)) return f;
    if (FallsThrough(i) && !reach(static_cast<std::int64_t>(at) + 1, depth, f.reason)) return f;
  }
  // Code no path reaches keeps the depth of the code before it.
  for (std::size_t i = 0; i <= n; ++i)
    if (f.depth[i] == kUnseen) f.depth[i] = i ? f.depth[i - 1] : 0;
  // Counts the leading kPushType instructions, which can become locals.
  std::size_t lead = 0;
  while (lead < n && d.code[lead].opcode == kPushType) ++lead;
  std::uint32_t least = static_cast<std::uint32_t>(lead);
  // Locals are the leading pushes that stay on the stack all the way to the end. For example, 3
  // leading pushes with a later dip to depth 2 give 2 locals.
  for (std::size_t i = lead; i <= n; ++i) least = std::min(least, f.depth[i]);
  f.locals = least;
  // Because least never exceeds lead, each of these instructions is a kPushType.
  for (std::uint32_t k = 0; k < least; ++k) f.localTypes.push_back(d.code[k].number);
  f.sound = true;
  return f;
}

}  // namespace tavrix::disasm
