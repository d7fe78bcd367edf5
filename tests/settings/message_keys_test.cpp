// Every message key the program's sources name has a built-in text: a missing key would
// show the user the key itself. The sources are scanned as the include check scans them,
// so a key named anywhere (a named constant or a literal left in place) is covered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "settings/language_texts.h"
#include "settings/message_keys.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

// The folders of the floors, as tests/check_includes.sh lists them.
constexpr const char* kSourceFolders[] = {"core",     "platform", "settings", "unpacker", "script", "contents",
                                          "extract",  "viewer",   "search",   "properties", "app"};

// Message keys: the numbered messages and the message dialog's buttons, labels and choices.
// (MsgDlgRadioAction is a setting, not a text.)
const std::regex kMessageKey(R"re("(Msg[0-9]+|MsgDlg(Btn|Lbl|Act)[0-9n]+)")re");

std::set<std::string> KeysNamedInSources() {
  std::set<std::string> keys;
  for (const char* folder : kSourceFolders) {
    const fs::path root = fs::path(TAVRIX_SOURCE_DIR) / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
      if (path.filename() == "builtin_texts.cpp") continue;  // the table itself
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator m(source.begin(), source.end(), kMessageKey), end; m != end; ++m)
        keys.insert((*m)[1]);
    }
  }
  return keys;
}

TEST(MessageKeys, EveryKeyTheSourcesNameHasABuiltInText) {
  const std::set<std::string> keys = KeysNamedInSources();
  ASSERT_TRUE(keys.count(std::string(kScriptIsEmpty))) << "the scan did not reach settings/message_keys.h";
  const LanguageTexts texts;
  for (const std::string& key : keys) EXPECT_TRUE(texts.Has(key)) << key << " is named in the sources but has no text";
}

}  // namespace
}  // namespace tavrix
