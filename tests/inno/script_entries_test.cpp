// Entry lines of the reconstructed script in the forms the compiler takes back: binary
// registry data as hex bytes, a component's types separated by blanks.
#include <gtest/gtest.h>

#include <string>

#include "innounp/inno/crypto/password.h"
#include "innounp/inno/output/script_writer.h"

using namespace tavrix::inno;

namespace {

// One stored registry record, laid out as the compilers before 7.0 store it.
std::string RegistryRecord(bool unicode, const std::string& valueName, const std::string& storedData,
                           unsigned type) {
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto str = [&](const std::string& bytes) { u32(static_cast<std::uint32_t>(bytes.size())), out += bytes; };
  str(PasswordBytes("Software\\App", unicode));
  str(PasswordBytes(valueName, unicode));
  str(storedData);
  for (int i = 0; i < 6; ++i) str("");  // components .. before install
  out.append(20, '\0');                   // Windows versions
  u32(0x80000001u);                       // HKCU
  out += std::string("\xFF\xFF", 2);      // no permissions
  out += static_cast<char>(type);
  out.append(2, '\0');                    // flags
  return out;
}

struct RegistryCase {
  const char* name;
  bool unicode;
  std::string stored;    // the value data as the installer holds it
  unsigned type;
  const char* expected;  // the ValueData parameter written
};

// The compiler keeps binary data a byte a character: UTF-16 units from the Unicode
// compilers, plain bytes from the ANSI ones.
const RegistryCase kRegistryCases[] = {
    {"UnicodeBinary", true, std::string("\x01\0\x02\0\x03\0\xFE\0\xFF\0", 10), 4, "ValueData: \"01 02 03 fe ff\""},
    {"AnsiBinary", false, "\x01\x02\x03\xFE\xFF\x81", 4, "ValueData: \"01 02 03 fe ff 81\""},
    {"UnicodeString", true, PasswordBytes("caf\xC3\xA9", true), 1, "ValueData: \"caf\xC3\xA9\""},
    {"AnsiString", false, "caf\xE9", 1, "ValueData: \"caf\xC3\xA9\""},
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class RegistryValueData : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(RegistryValueData, IsWrittenInTheScriptsOwnForm) {
  const auto& c = GetParam();
  const std::string record = RegistryRecord(c.unicode, "v", c.stored, c.type);
  ByteReader r(record);
  const RecordContext context{{V(6, 1, 0), c.unicode, ""}, {c.unicode, 1252}};
  SetupInfo s;
  s.registry.push_back(ReadRegistryEntry(r, context));
  EXPECT_TRUE(r.AtEnd());
  const std::string script = WriteScript(s);
  EXPECT_NE(script.find(std::string("Root: HKCU; Subkey: \"Software\\App\"; ValueType: ") +
                        (c.type == 4 ? "binary" : "string") + "; ValueName: \"v\"; " + c.expected + "\r\n"),
            std::string::npos)
      << script;
}

INSTANTIATE_TEST_SUITE_P(Table, RegistryValueData, ::testing::ValuesIn(kRegistryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The compiler stores a component's types as a comma list; its script separates them by
// blanks (a comma there is refused). Conditions are stored as written and stay so.
TEST(ScriptEntries, ComponentTypesAreSeparatedByBlanks) {
  SetupInfo s;
  ComponentEntry c;
  c.name = "main";
  c.description = "Main files";
  c.types = "full,compact,custom";
  c.languages = "en or de";
  s.components.push_back(c);
  TaskEntry t;
  t.name = "icons";
  t.description = "Icons";
  t.components = "main and not help";
  s.tasks.push_back(t);
  const std::string script = WriteScript(s);
  EXPECT_NE(script.find("Description: \"Main files\"; Types: full compact custom; Languages: en or de\r\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("Components: main and not help\r\n"), std::string::npos) << script;
}

}  // namespace
