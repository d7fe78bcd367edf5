// The entries a run shows: the package's files, the script and, with -m, the embedded files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package/package_format.h"

namespace tavrix::innounp {

struct Item {
  std::uint32_t number = 0;  // the entry number printed as "#N"
  std::string path;          // inside the installer
  std::uint64_t size = 0;
  std::string date;
  std::optional<std::uint32_t> data;  // stored data; none for texts made here
  std::string bytes;                  // the text of the script or an embedded file
  bool encrypted = false;
  bool setupProgram = false;  // a real installer's embedded\uninstall.exe: decoded when written
};

// "5.5.0" from "Inno Setup Setup Data (5.5.0) (u)"; empty when the text names no version.
std::string HeaderVersion(const std::string& headerText);
// 5.5.0 -> 5500; nothing when the text is no version.
std::optional<int> VersionNumber(const std::string& version);

// The reconstructed script: a version line, a blank line, then the stored script.
std::string ScriptText(const package::Package& package);

// Files (first copies only unless allCopies), install_script.iss, then with `embedded`
// embedded\CompiledCode.bin and embedded\<Language>.isl.
std::vector<Item> Catalogue(const package::Package& package, bool embedded, bool allCopies);

}  // namespace tavrix::innounp
