// Reading and writing settings through the key table: each key's kind and its one default
// come from there, so no read call carries a default of its own.
#pragma once
#include <string>
#include <string_view>

#include "settings/colors.h"
#include "settings/ini_image.h"
#include "settings/setting_keys.h"

namespace tavrix {

class SettingReader {
 public:
  SettingReader(const IniImage& image, const SystemColors& colors) : image_(image), colors_(colors) {}

  // A missing key, and an empty or malformed value, give the table's default.
  int Integer(std::string_view section, std::string_view key) const;
  // For keys whose default the table leaves to the caller (the centring rule).
  int Integer(std::string_view section, std::string_view key, int computedDefault) const;
  // On at 1, or on unless 0, as the table says of the key.
  bool Flag(std::string_view section, std::string_view key) const;
  std::string Text(std::string_view section, std::string_view key) const;
  Rgb Colour(std::string_view section, std::string_view key) const;

 private:
  const IniImage& image_;
  const SystemColors& colors_;
};

// Writers of keys the table holds (flags as 0 or 1).
void WriteInteger(IniImage& image, std::string_view section, std::string_view key, int value);
void WriteFlag(IniImage& image, std::string_view section, std::string_view key, bool value);
void WriteText(IniImage& image, std::string_view section, std::string_view key, const std::string& value);

// The table's default of an integer key.
int DefaultInteger(std::string_view section, std::string_view key);

// The key's entry; a key the table lacks is a fault of the program, reported by throwing
// std::logic_error.
const SettingKeyInfo& SettingKey(std::string_view section, std::string_view key);

}  // namespace tavrix
