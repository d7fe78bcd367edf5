// The interface texts in effect, addressed by language key (Msg46, MainSbt1, MsgDlgBtn3...).
#pragma once
#include <initializer_list>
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
  // Every key back to its built-in text.
  void Reset();

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

// Fills the "%s" marks of a pattern with the values in order ("%%" is a percent sign);
// marks without a value stay empty, values without a mark are dropped.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values);
// How many "%s" marks a pattern has; -1 when it holds any other conversion, which the
// program could not fill.
int PatternMarks(std::string_view pattern);

}  // namespace tavrix
