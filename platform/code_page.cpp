/*
 * Maps Windows code page numbers to iconv names and converts text with iconv, writing '?' for each
 * byte iconv rejects and then carrying on. A setting is trimmed and read either as such a number
 * or as an iconv name, with the locale's set used when it is empty. SystemCodePages holds the one
 * shared, changeable pair that the header's Oem/Ansi helpers read.
 */
#include "platform/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace tavrix::platform {

std::string CodePageName(unsigned codePage) {
  switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    default: return "CP" + std::to_string(codePage);
  }
}

bool CodePageAvailable(unsigned codePage) {
  iconv_t cd = iconv_open("UTF-8", CodePageName(codePage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string ConvertText(std::string_view text, const std::string& from, const std::string& to) {
  if (text.empty()) return {};
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);  // unknown set: keep bytes

  std::string out;
  // Starts with four output bytes per input byte plus slack, so 3 input bytes start with 28. A
  // shortfall (E2BIG) doubles the buffer, and the loop goes on from where iconv stopped.
  out.resize(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  size_t used = 0;
  while (inLeft > 0) {
    char* dst = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // iconv advances in, inLeft, dst and outLeft itself, so used is recomputed from the space left
    // over.
    used = out.size() - outLeft;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {  // invalid or incomplete sequence: one '?' for the byte, then go on
      if (out.size() - used < 4) out.resize(out.size() * 2);
      out[used++] = '?';
      ++in;
      --inLeft;
      // Resets the conversion state so the call after the skipped byte starts clean.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  out.resize(used);
  return out;
}

namespace {

bool Convertible(const std::string& set) {
  iconv_t cd = iconv_open("UTF-8", set.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string LocaleCharacterSet() {
  const char* set = nl_langinfo(CODESET);
  const std::string name = set ? set : "";
  // An empty locale set, or one iconv cannot convert, also falls back to UTF-8.
  if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || !Convertible(name)) return "UTF-8";
  return name;
}

}  // namespace

std::string CodePageOfSetting(std::string_view setting) {
  while (!setting.empty() && setting.front() == ' ') setting.remove_prefix(1);
  while (!setting.empty() && setting.back() == ' ') setting.remove_suffix(1);
  if (setting.empty()) return LocaleCharacterSet();
  // At most five digits keeps stoul within range, so it cannot throw. A longer digit string is
  // taken as an iconv name.
  const bool number = setting.find_first_not_of("0123456789") == std::string_view::npos && setting.size() <= 5;
  const std::string set = number ? CodePageName(static_cast<unsigned>(std::stoul(std::string(setting))))
                                 : std::string(setting);
  return Convertible(set) ? set : std::string();
}

CodePages& SystemCodePages() {
  // Made on the first call with the UTF-8 defaults. Every caller gets, and may change, this same
  // instance.
  static CodePages pages;
  return pages;
}

}  // namespace tavrix::platform
