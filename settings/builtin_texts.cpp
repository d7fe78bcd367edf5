/*
 * Keeps the built-in key and text pairs in one function-local static table, built on first call
 * and returned by reference afterwards.
 */
#include "settings/builtin_texts.h"

namespace tavrix {

const std::vector<std::pair<std::string_view, std::string_view>>& BuiltInTexts() {
  static const std::vector<std::pair<std::string_view, std::string_view>> table = {
      {"Msg50", "Unknown/not handled error."},
      {"Msg51", "\\n\\n(Check InnoUnp log for raw message)"},
      {"MsgDlgBtn3", "OK"},
      {"MsgDlgBtn9", "Log"},
  };
  return table;
}

}  // namespace tavrix
