// The listing's instruction names, shared by the listing writer and the sample assembler.
#pragma once
#include <cstdint>
#include <string>

namespace tavrix::disasm {

struct Mnemonic {
  const char* name;
  std::uint8_t opcode;
  int subcode;  // operator, flag negation or handler end; -1: the opcode has none
};

// Every named form; an opcode with a subcode appears once for each known subcode.
const Mnemonic* MnemonicTable(std::size_t& count);

// The name for an opcode and subcode; unknown operators read as e.g. "CALC#12".
std::string MnemonicName(std::uint8_t opcode, std::uint8_t subcode);

}  // namespace tavrix::disasm
