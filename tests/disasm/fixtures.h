// Containers for the decompiler's tests: assembled from descriptions, and the demo sample's.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "disasm/decompile.h"
#include "ifpsasm/assembler.h"
#include "test_data.h"

namespace tavrix::test {

inline std::string AssembleOrFail(const std::string& description) {
  std::string container, error;
  EXPECT_TRUE(ifpsasm::Assemble(description, container, error)) << error;
  return container;
}

inline std::string DemoDescription() {
  return ReadWholeFile(std::string(TAVRIX_SOURCE_DIR) + "/samples/demo/CompiledCode.txt");
}

inline std::string Listing(const std::string& container, bool& complete) {
  return disasm::Decompile(container, complete);
}

// The rebuilt source of an assembled description, which must be rebuilt whole.
inline std::string CompleteSource(const std::string& description) {
  bool complete = false;
  const std::string text = disasm::Decompile(AssembleOrFail(description), complete, disasm::DecompileMode::kPascal);
  EXPECT_TRUE(complete) << text;
  return text;
}

inline bool StartsWithFailure(const std::string& text) {
  return text.rfind(disasm::kFailureLine, 0) == 0;
}

}  // namespace tavrix::test
