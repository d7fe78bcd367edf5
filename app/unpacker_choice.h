// Which unpacker file the program runs, and the version shown on the download command.
#pragma once
#include <string>

#include "settings/language_texts.h"

namespace tavrix {

inline constexpr char kDefaultUnpackerName[] = "innounp.exe";

// "innounp.exe" when that file lies in the program folder; else customName when that file
// lies there; empty when neither does.
std::string ChooseUnpackerFileName(const std::string& programFolder,
                                   const std::string& customName);

// The unpacker's version from its version resource, as the high and low word of the most
// significant file-version number ("0.50"); empty when it has none.
std::string UnpackerVersion(const std::string& path);

// Caption of the download command: MainMmC23 with its %s filled by the version, or by the
// MainMmC24 text when the version is unknown.
std::string DownloadCommandCaption(const LanguageTexts& texts, const std::string& version);

}  // namespace tavrix
