/*
 * Turns a trust result code into window text. Known codes map to language-text keys, and any other
 * code becomes a generic label, then an English description and the code in grouped decimal.
 */
#include <string>

#include "properties/file_trust.h"

namespace tavrix {

namespace {

struct KnownCode {
  std::int32_t code;
  std::string_view key;
};

constexpr KnownCode kKnownCodes[] = {
    {trust::kTrusted, "PropertiesLbl10"},          {trust::kSubjectNotTrusted, "PropertiesLbl11"},
    {trust::kProviderUnknown, "PropertiesLbl12"},  {trust::kActionUnknown, "PropertiesLbl13"},
    {trust::kSubjectFormUnknown, "PropertiesLbl14"}, {trust::kNoSignature, "PropertiesLbl15"},
    {trust::kExplicitDistrust, "PropertiesLbl16"}, {trust::kBadDigest, "PropertiesLbl17"},
    {trust::kExpired, "PropertiesLbl18"},          {trust::kChaining, "PropertiesLbl19"},
    {trust::kUntrustedRoot, "PropertiesLbl20"},    {trust::kUntrustedTestRoot, "PropertiesLbl21"},
    {trust::kSecuritySettings, "PropertiesLbl22"},
};

// Only kWrongUsage has its own sentence; every other code not in kKnownCodes reads as unknown.
std::string_view Description(std::int32_t code) {
  switch (code) {
    case trust::kWrongUsage:
      return "The certificate is not valid for the requested usage.";
    default:
      return "Unknown error.";
  }
}

std::string GroupedDecimal(std::int32_t code, std::string_view separator) {
  // The code is widened to 64 bits before negating, so the most negative int32 still gets its
  // magnitude.
  const std::string digits = std::to_string(code < 0 ? -std::int64_t(code) : std::int64_t(code));
  std::string grouped = code < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that starts a group of three counted from the right:
    // -1234567 with "," becomes -1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string TrustErrorDescription(std::int32_t code, std::string_view thousandsSeparator) {
  return std::string(Description(code)) + " [" + GroupedDecimal(code, thousandsSeparator) + "]";
}

std::string TrustResultText(std::int32_t code, const LanguageTexts& texts, std::string_view thousandsSeparator) {
  for (const KnownCode& known : kKnownCodes)
    if (known.code == code) return texts.Get(known.key);
  return texts.Get("PropertiesLbl23") + " " + TrustErrorDescription(code, thousandsSeparator);
}

}  // namespace tavrix
