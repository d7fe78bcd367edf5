// The interface texts in effect, addressed by language key (Msg46, MainSbt1, MsgDlgBtn3...).
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tavrix {

class LanguageTexts {
 public:
  LanguageTexts();  // starts with the built-in English table

  // The text of a key; the key itself when the key is unknown, so a gap is visible.
  std::string Get(std::string_view key) const;
  void Set(std::string_view key, std::string text);
  bool Has(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace tavrix
