/*
 * Chooses the signature text for the properties window: a non-".exe" path gets a fixed label, and
 * an executable goes through VerifyFileTrust, of whose result only the text is kept.
 */
#include "properties/signature_check.h"

#include <filesystem>

#include "core/ascii_text.h"

namespace tavrix {

std::string SignatureResultText(const std::string& installerPath, const LanguageTexts& texts,
                                const TrustAnchors& anchors, std::string_view thousandsSeparator) {
  const std::string extension = AsciiLower(std::filesystem::path(installerPath).extension().string());
  if (extension != ".exe") return texts.Get("PropertiesLbl9");
  return VerifyFileTrust(installerPath, false, true, texts, anchors, thousandsSeparator).text;
}

}  // namespace tavrix
