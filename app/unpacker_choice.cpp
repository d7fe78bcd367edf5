/*
 * Picks which unpacker file to run, preferring the default name over the custom one. It reads the
 * unpacker's two-part version from its version resource and puts that version, or a fallback text,
 * into the download command's caption.
 */
#include "app/unpacker_choice.h"

#include "contents/version_resource.h"
#include "core/file_exists.h"

namespace tavrix {

std::string ChooseUnpackerFileName(const std::string& programFolder,
                                   const std::string& customName) {
  if (FileExists(programFolder + kDefaultUnpackerName)) return kDefaultUnpackerName;
  if (!customName.empty() && FileExists(programFolder + customName)) return customName;
  return {};
}

std::string UnpackerVersion(const std::string& path) {
  auto resource = ReadVersionResource(path);
  if (!resource || !resource->hasFixedInfo) return {};
  // The high word is the first part and the low word the second, with no padding: fileVersionMS
  // 0x00000032 gives "0.50", and 0x00000005 gives "0.5".
  return std::to_string(resource->fileVersionMS >> 16) + "." +
         std::to_string(resource->fileVersionMS & 0xFFFF);
}

std::string DownloadCommandCaption(const LanguageTexts& texts, const std::string& version) {
  std::string caption = texts.Get("MainMmC23");
  const std::string filling = version.empty() ? texts.Get("MainMmC24") : version;
  // Only the first %s is replaced; a caption without one is returned unchanged.
  if (auto at = caption.find("%s"); at != std::string::npos) caption.replace(at, 2, filling);
  return caption;
}

}  // namespace tavrix
