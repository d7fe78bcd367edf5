#include "settings/language_texts.h"

#include "settings/builtin_texts.h"

namespace tavrix {

LanguageTexts::LanguageTexts() {
  for (const auto& [key, text] : BuiltInTexts()) texts_.emplace(key, text);
}

std::string LanguageTexts::Get(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string(key) : it->second;
}

void LanguageTexts::Set(std::string_view key, std::string text) {
  texts_.insert_or_assign(std::string(key), std::move(text));
}

bool LanguageTexts::Has(std::string_view key) const { return texts_.find(key) != texts_.end(); }

}  // namespace tavrix
