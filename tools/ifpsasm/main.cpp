// tavrix-ifps: assembles a readable description into a compiled [Code] container.
//   tavrix-ifps <description> <output>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ifpsasm/assembler.h"

// Exits with 2 on wrong usage, 1 when the description cannot be read, assembled or written, and 0
// once the container is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavrix-ifps <description> <output>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tavrix-ifps: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string container, error;
  if (!tavrix::ifpsasm::Assemble(text.str(), container, error)) {
    std::fprintf(stderr, "tavrix-ifps: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  // The flush is checked too, so a write that fails only at flush still exits with 1; binary mode
  // keeps the container's bytes unchanged.
  if (!out.write(container.data(), static_cast<std::streamsize>(container.size())) ||
      !out.flush()) {
    std::fprintf(stderr, "tavrix-ifps: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
