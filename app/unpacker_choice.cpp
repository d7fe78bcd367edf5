#include "app/unpacker_choice.h"

#include <sys/stat.h>

#include "contents/version_resource.h"

namespace tavrix {

namespace {

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ChooseUnpackerFileName(const std::string& programFolder,
                                   const std::string& customName) {
  if (IsFile(programFolder + kDefaultUnpackerName)) return kDefaultUnpackerName;
  if (!customName.empty() && IsFile(programFolder + customName)) return customName;
  return {};
}

std::string UnpackerVersion(const std::string& path) {
  auto resource = ReadVersionResource(path);
  if (!resource || !resource->hasFixedInfo) return {};
  return std::to_string(resource->fileVersionMS >> 16) + "." +
         std::to_string(resource->fileVersionMS & 0xFFFF);
}

std::string DownloadCommandCaption(const LanguageTexts& texts, const std::string& version) {
  std::string caption = texts.Get("MainMmC23");
  const std::string filling = version.empty() ? texts.Get("MainMmC24") : version;
  if (auto at = caption.find("%s"); at != std::string::npos) caption.replace(at, 2, filling);
  return caption;
}

}  // namespace tavrix
