// A minimal Windows executable (PE32) with a version resource, placed before a package.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrix::package {

struct ExeStub {
  std::uint16_t language = 0x0409;
  std::uint16_t codePage = 0x04B0;  // 1200, UTF-16
  std::uint16_t fileVersion[4] = {1, 0, 0, 0};
  // \StringFileInfo\<language><code page>\<key> strings, in this order.
  std::vector<std::pair<std::string, std::string>> strings = {
      {"Comments", "This installation was built with Inno Setup."}};
};

// The executable's bytes; its size is a multiple of 512, and the package follows it.
std::string MakeExeStub(const ExeStub& stub);

// The VS_VERSIONINFO block alone (for tests of readers).
std::string MakeVersionInfo(const ExeStub& stub);

}  // namespace tavrix::package
