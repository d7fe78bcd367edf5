/*
 * Maps registry root abbreviations to full key names and expands the first
 * {reg:root\subkey,name|default} constant of a text. ExpandRegConstant hides doubled braces behind
 * kEscapedBrace and splits the constant into root, subkey, value name and default. It reads the
 * value through the context's reader or the host registry. The value replaces the constant, or the
 * default does when the stored value is missing or empty. Each return turns the hidden braces back
 * into "{{".
 */
#include "script/reg_constant.h"

#include "core/ascii_text.h"
#include "platform/registry.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

constexpr std::string_view kEscapedBrace = "{%7B";

std::string RootKey(std::string_view root) {
  std::string upper(root);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // "32" and "64" are removed anywhere, so "hkcu64" becomes "HKCU".
  return ReplaceAll(ReplaceAll(upper, "32", ""), "64", "");
}

std::string Unescaped(std::string_view text) { return ReplaceAll(text, kEscapedBrace, "{{"); }

}  // namespace

std::string RegistryRootName(std::string_view root) {
  const std::string key = RootKey(root);
  if (key == "HKCR") return "HKEY_CLASSES_ROOT";
  if (key == "HKCU") return "HKEY_CURRENT_USER";
  if (key == "HKLM") return "HKEY_LOCAL_MACHINE";
  if (key == "HKU") return "HKEY_USERS";
  if (key == "HKCC") return "HKEY_CURRENT_CONFIG";
  return {};
}

bool IsAutoRoot(std::string_view root) { return RootKey(root) == "HKA"; }

std::string ExpandRegConstant(std::string_view input, const ConstantContext& context) {
  // Doubled braces are literal: hide them from the brace matching.
  const std::string text = ReplaceAllNoCase(DecodeBraceEscapes(input), "{{", kEscapedBrace);
  const std::size_t start = FindNoCase(text, "{reg:");
  if (start == std::string::npos) return Unescaped(text);
  const std::string_view constant = BraceConstantAt(text, start);
  const std::size_t comma = constant.find(',');
  if (comma == std::string_view::npos) return Unescaped(text);

  // 5 skips "{reg:". In "{reg:HKLM\Software\X,Path|C:\}" the root is "HKLM", the subkey text is
  // "\Software\X", the value name is "Path" and the default is "C:\". A backslash that appears
  // only after the comma leaves the root running up to the comma.
  const std::size_t slash = constant.find('\\', 5);
  std::string_view root, subkeyText;
  if (slash == std::string_view::npos || slash > comma) {
    root = constant.substr(5, comma - 5);
  } else {
    root = constant.substr(5, slash - 5);
    subkeyText = constant.substr(slash, comma - slash);
  }
  std::string subkey = NormalizeSubkey(subkeyText);
  if (subkey.find('{') != std::string::npos && FindNoCase(subkey, "%7B") == std::string::npos)
    return Unescaped(text);
  // A hidden doubled brace "{%7B" loses its marker here and stays in the subkey as one "{".
  subkey = ReplaceAllNoCase(subkey, "%7B", "");

  std::string_view valueName, fallback;
  const std::size_t bar = constant.find('|', comma);
  if (bar != std::string_view::npos) {
    valueName = constant.substr(comma + 1, bar - comma - 1);
    const std::size_t close = constant.find('}', bar);
    fallback = constant.substr(bar + 1, close == std::string_view::npos ? std::string_view::npos : close - bar - 1);
    // A default that holds another constant is dropped, not expanded.
    if (fallback.find('{') != std::string_view::npos) fallback = {};
  } else {
    const std::size_t close = constant.find('}', comma);
    valueName = constant.substr(comma + 1, close == std::string_view::npos ? std::string_view::npos : close - comma - 1);
  }
  if (valueName.find('{') != std::string_view::npos) return Unescaped(text);

  std::string rootName = RegistryRootName(root);
  // An unknown root, HKA included, is read from HKEY_CURRENT_USER.
  if (rootName.empty()) rootName = "HKEY_CURRENT_USER";
  const std::optional<std::string> stored =
      context.readRegistry ? context.readRegistry(rootName, subkey, std::string(valueName))
                           : platform::ReadRegistryString(rootName, subkey, std::string(valueName));
  const std::string value = stored && !stored->empty() ? *stored : std::string(fallback);
  // Every occurrence of the constant's exact text takes the value, not only the first.
  return Unescaped(ReplaceAllNoCase(text, constant, value));
}

}  // namespace tavrix
