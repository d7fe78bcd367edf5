// A real installer (the Inno Setup compiler's format) behind the Archive interface.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "innounp/archive.h"
#include "innounp/inno/loader/real_installer.h"

namespace tavrix::innounp {

class RealArchive : public Archive {
 public:
  explicit RealArchive(inno::RealInstaller installer);
  ArchiveDetails Details(bool embedded) const override;
  std::vector<Item> Items(bool embedded, bool allCopies) const override;
  int Extract(const std::vector<Selected>& selected, const Options& options, Console& console) override;

 private:
  // The embedded\ files: compiled code and one language file per language.
  std::vector<std::pair<std::string, std::string>> EmbeddedFiles() const;

  inno::RealInstaller installer_;
  std::string date_;  // of the script and the embedded files: the installer's own date
};

struct RealOpen {
  std::unique_ptr<Archive> archive;  // set when the commands can go on
  int exitCode = 1;                  // otherwise
};

// Opens `path` as a real installer and prints the version line (or the failure lines).
// Nothing when the file is no real installer: the caller tries the other format.
std::optional<RealOpen> OpenRealArchive(const std::string& path, Console& console);

}  // namespace tavrix::innounp
