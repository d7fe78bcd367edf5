// Keeps the extraction's dumps (dump.reg, code.txt, the dumped INI folder and the converted
// script) from replacing a file the installer itself put under one of their names.
#pragma once
#include <map>
#include <string>

namespace tavrix {

inline constexpr const char* kRegistryDumpName = "dump.reg";
inline constexpr const char* kCodeDumpName = "code.txt";
inline constexpr const char* kConvertedScriptName = "install_script2.iss";

// What lies under each dump name in the extraction folder before the unpacker runs. After
// the run, a name whose entry appeared or changed was written by the run: the installer
// holds a file of that name, and its dump must not replace it.
class DumpNameGuard {
 public:
  static DumpNameGuard Before(const std::string& folder);
  bool ExtractedByRun(const std::string& name) const;
  // The report's line for a dump left out because of such a file.
  static std::string ClashLine(const std::string& name);

 private:
  struct Identity {
    bool present = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const Identity&) const = default;
  };
  static Identity Of(const std::string& path);

  std::string folder_;
  std::map<std::string, Identity> before_;
};

}  // namespace tavrix
