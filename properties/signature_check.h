// What the setup properties window says about the loaded installer's signature.
#pragma once
#include <string>
#include <string_view>

#include "properties/file_trust.h"
#include "settings/language_texts.h"

namespace tavrix {

// An ".exe" (any letter case) is checked with lifetime signing and without network
// retrieval; any other file, such as a "-0.bin" slice, gets the not-an-executable text.
// Safe to run on a thread of its own with texts that no one changes meanwhile.
// thousandsSeparator: the locale's, for the number of an "Error:" text.
std::string SignatureResultText(const std::string& installerPath, const LanguageTexts& texts,
                                const TrustAnchors& anchors = {}, std::string_view thousandsSeparator = ",");

}  // namespace tavrix
