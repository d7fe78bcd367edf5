/*
 * Turns the positional arguments into StartupParameters and reads a "-Pos:" value into a window
 * place near the current one.
 */
#include "app/startup_parameters.h"

#include <charconv>

namespace tavrix {

namespace {

std::optional<std::string> ValueIfPresent(const std::vector<std::string>& args,
                                          std::size_t position, std::string_view keyword) {
  // position counts from 1; a missing argument gives nothing.
  if (args.size() < position) return std::nullopt;
  const std::string& arg = args[position - 1];
  if (arg.find(keyword) == std::string::npos) return std::nullopt;
  // The value is the text after as many leading characters as the keyword has:
  // "-Pos:10;20;300;200;" gives "10;20;300;200;". An argument holding just the keyword gives an
  // empty string.
  return arg.size() > keyword.size() ? arg.substr(keyword.size()) : std::string();
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // One leading '+' is skipped, since from_chars takes only '-'. Anything not consumed to the end,
  // such as "12x" or " 12", gives nothing.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  if (text.empty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

StartupParameters ReadStartupParameters(const std::vector<std::string>& args) {
  StartupParameters params;
  if (!args.empty()) params.installer = args[0];
  params.posValue = ValueIfPresent(args, 2, "-Pos:");
  params.workFolder = ValueIfPresent(args, 3, "-WDir:");
  params.forceLoad = ValueIfPresent(args, 4, "-ForceLoad").has_value();
  return params;
}

std::optional<WindowRect> ParsePosValue(std::string_view value) {
  int numbers[4];
  for (int& number : numbers) {
    const std::size_t end = value.find(';');
    // The last number may lack its ';': "1;2;3;4" works, "1;2;3" fails on an empty fourth part,
    // and text after the fourth number is ignored.
    auto parsed = ParseInt(value.substr(0, end));
    if (!parsed) return std::nullopt;
    number = *parsed;
    value = end == std::string_view::npos ? std::string_view() : value.substr(end + 1);
  }
  return WindowRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<WindowRect> PlaceByPosValue(std::string_view value, const WindowRect& current) {
  auto rect = ParsePosValue(value);
  if (!rect) return std::nullopt;
  // The bounds are strict. With a current left of 100, a given left of 81 to 119 passes. A given
  // 110,90 against a current 100,100 places the window at 130,110.
  const bool near = rect->left > current.left - 20 && rect->left < current.left + 20 &&
                    rect->top > current.top - 20 && rect->top < current.top + 20;
  if (!near) return std::nullopt;
  return WindowRect{rect->left + 20, rect->top + 20, rect->width, rect->height};
}

}  // namespace tavrix
