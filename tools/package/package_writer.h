// Writing a package (optionally split into slices, optionally behind an executable stub).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "package/package_format.h"
#include "package/pe_stub.h"

namespace tavrix::package {

struct WriteItem {
  // Fills `bytes` with the item's plain data; false (with a reason) when it cannot.
  std::function<bool(std::string& bytes, std::string& error)> content;
  bool encrypted = false;
};

struct WriteEntry {
  std::string path;  // inside the installer, written as given (the reader must not trust it)
  std::string date;  // "yyyy.mm.dd hh:mm"
  std::uint32_t item = 0;
};

struct WriteSpec {
  std::string version = "5.5.0";
  bool unicode = false;
  bool custom = false;
  std::string compression = "lzma2";
  std::string password;  // empty: no encryption possible
  std::string date = "2015.03.01 10:20";
  std::string script;
  std::string compiledCode;
  std::vector<Language> languages;
  std::vector<WriteItem> items;
  std::vector<WriteEntry> entries;
  std::uint32_t slices = 0;         // 0 or 1: one file; N > 1: data in <base>-1.bin ... -N.bin
  std::optional<ExeStub> exe;       // wrap the main file in a Windows executable
  std::string headerText;           // empty: made from version and unicode
  std::uint32_t formatRevision = kFormatRevision;
};

// Writes the main file at `path` and its slices beside it. False with a reason on failure.
bool WritePackage(const WriteSpec& plan, const std::string& path, std::string& error);

}  // namespace tavrix::package
