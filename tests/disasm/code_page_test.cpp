// The code page the [Code] job chooses reaches the decompiler through its helper process:
// 8-bit literals of the rebuilt source read as text in it, and as codes without it.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ifps_head.h"
#include "platform/poll_events.h"
#include "script/code_decompile.h"
#include "temp_folder.h"

namespace {

using tavrix::test::AssembleOrFail;
using tavrix::test::kIfpsHead;

TEST(DecompileInCodePage, TheHelperHandsTheCodePageToTheLibrary) {
  tavrix::test::TempFolder temp;
  const std::string compiled = temp.Path() + "CompiledCode.bin";
  tavrix::test::WriteFile(compiled, AssembleOrFail(std::string(kIfpsHead) +
                                                   "type AnsiString\nproc F -1\n  PUSHTYPE T3\n"
                                                   "  ASSIGN Var1, T3('\xCF\xF0\xE8')\n  CALL LOG\n  POP\n  RET\nend\n"));
  const struct {
    unsigned codePage;
    const char* call;
  } cases[] = {{1251, "LOG('\xD0\x9F\xD1\x80\xD0\xB8');"}, {0, "LOG(#207#240#232);"}};
  for (const auto& c : cases) {
    tavrix::DecompileSetup setup;
    setup.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
    setup.codePage = c.codePage;
    tavrix::platform::PollEvents events;
    const tavrix::DecompileResult result = tavrix::DecompileFile(setup, compiled, temp.Path() + "code.txt", events);
    ASSERT_TRUE(result.ListingWritten()) << c.codePage << ": " << result.text << result.message;
    EXPECT_NE(result.text.find(c.call), std::string::npos) << c.codePage << ":\n" << result.text;
  }
}

}  // namespace
