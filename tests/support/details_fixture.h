// The recorded details outputs and the texts their parsing is worded with.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "script/script_state.h"
#include "settings/language_texts.h"
#include "support/test_data.h"

namespace tavrix::test {

// A recorded unpacker details output from tests/data/details/.
inline std::string DetailsFixture(const std::string& name) {
  const std::string path = std::string(TAVRIX_TEST_DATA_DIR) + "/details/" + name;
  const std::string text = ReadWholeFile(path);
  EXPECT_FALSE(text.empty()) << path;
  return text;
}

inline LanguageTexts DetailsTexts() {
  LanguageTexts texts;
  for (int i = 1; i <= 7; ++i) texts.Set("PropertiesLbl" + std::to_string(i), "L" + std::to_string(i) + ":");
  texts.Set("PropertiesLbl7", "bytes");
  texts.Set("MainSbt21", "Compression:");
  texts.Set("MainSbt22", "Encrypted files:");
  texts.Set("Msg49", "Cannot read the properties.");
  texts.Set("Msg70", "The file \"%s\" does not exist, cannot continue.");
  texts.Set("MsgDlgBtn3", "OK");
  return texts;
}

inline const ScriptLines kUnicodeScript = {";InnoSetupVersion=5.5.0 (unicode)", "", "[Setup]"};

}  // namespace tavrix::test
