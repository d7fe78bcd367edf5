/*
 * Checks every setting read and write against the key table and gives each read the table's
 * default. Each reader method and write function looks its key up through SettingKey first. A key
 * missing from the table therefore throws std::logic_error before anything is read or written.
 */
#include "settings/setting_access.h"

#include <stdexcept>

#include "settings/setting_values.h"

namespace tavrix {

const SettingKeyInfo& SettingKey(std::string_view section, std::string_view key) {
  const SettingKeyInfo* info = FindSettingKey(section, key);
  if (!info) throw std::logic_error("setting key missing from the table: " + std::string(section) + "/" + std::string(key));
  return *info;
}

int DefaultInteger(std::string_view section, std::string_view key) {
  // A table default that does not parse as an integer gives 0.
  return ParseInteger(SettingKey(section, key).defaultValue).value_or(0);
}

int SettingReader::Integer(std::string_view section, std::string_view key) const {
  return ReadInteger(image_, section, key, DefaultInteger(section, key));
}

int SettingReader::Integer(std::string_view section, std::string_view key, int computedDefault) const {
  // Called only for its table check; computedDefault replaces the table default.
  SettingKey(section, key);
  return ReadInteger(image_, section, key, computedDefault);
}

bool SettingReader::Flag(std::string_view section, std::string_view key) const {
  const SettingKeyInfo& info = SettingKey(section, key);
  // Only a default of exactly "1" counts as on; the kind decides which stored texts read as on.
  const bool def = info.defaultValue == "1";
  return info.kind == SettingKind::FlagOnAt1 ? ReadFlagOnAt1(image_, section, key, def)
                                             : ReadFlagUnless0(image_, section, key, def);
}

std::string SettingReader::Text(std::string_view section, std::string_view key) const {
  const SettingKeyInfo& info = SettingKey(section, key);
  return ReadText(image_, section, key, ResolvedDefault(info, colors_), info.emptyIsMissing);
}

Rgb SettingReader::Colour(std::string_view section, std::string_view key) const {
  const SettingKeyInfo& info = SettingKey(section, key);
  // A default colour that does not parse becomes a default-constructed Rgb, and a stored value
  // that does not parse becomes the default colour.
  const Rgb fallback = HexToColor(ResolvedDefault(info, colors_), {});
  auto value = image_.Value(section, key);
  return value ? HexToColor(*value, fallback) : fallback;
}

void WriteInteger(IniImage& image, std::string_view section, std::string_view key, int value) {
  SettingKey(section, key);
  image.SetValue(section, key, std::to_string(value));
}

void WriteFlag(IniImage& image, std::string_view section, std::string_view key, bool value) {
  SettingKey(section, key);
  image.SetValue(section, key, FlagText(value));
}

void WriteText(IniImage& image, std::string_view section, std::string_view key, const std::string& value) {
  SettingKey(section, key);
  image.SetValue(section, key, value);
}

}  // namespace tavrix
