/*
 * Turns a key=value description file into a WriteSpec. BuildSpec reads the lines into a multimap,
 * takes single settings from the first occurrence and repeatable ones in file order, and reads the
 * script and language files. It can convert their text from UTF-8 to a code page, and it
 * normalises line ends to CRLF. It gathers the files to store, giving each an item and an entry,
 * then adds duplicate entries that share items. It checks every entry's path and date before the
 * optional executable stub is set up. File contents are read later, when the writer asks for them.
 */
#include "packer/description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <sstream>

#include "package/directory_codec.h"
#include "package/entry_names.h"
#include "package/mask.h"
#include "package/regular_file.h"

namespace fs = std::filesystem;

namespace tavrix::packer {

namespace {

// Only regular files are read: a FIFO among the sources would stop the packer for good.
bool ReadWhole(const fs::path& path, std::string& bytes, std::string& error) {
  std::string reason;
  if (package::ReadRegularFile(path.string(), bytes, reason)) return true;
  error = "cannot read " + path.string() + ": " + reason;
  return false;
}

// Host file to be stored: its bytes are read when the package is written.
package::WriteItem FileItem(const fs::path& path) {
  // The path is captured by value, so the lambda stays valid after BuildSpec returns. Reading is
  // deferred until the item is written.
  return {[path](std::string& bytes, std::string& error) { return ReadWhole(path, bytes, error); },
          false};
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only bare LF gets a CR: "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool IsYes(const std::string& v) { return v == "yes" || v == "1" || v == "true"; }

// Splits at the first occurrence only, so "a=b=c" gives "a" and "b=c"; with no separator, the
// second part is empty.
std::pair<std::string, std::string> SplitAt(const std::string& text, char c) {
  const auto at = text.find(c);
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace

// text is taken by value, so out may alias the caller's source string.
bool ConvertFromUtf8(std::string text, const std::string& charset, std::string& out) {
  iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The output gets four bytes per input byte plus 16. It is trimmed to what iconv wrote.
  out.assign(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok;
}

bool BuildSpec(const std::string& descriptionPath,
               const std::vector<std::pair<std::string, std::string>>& extraFiles,
               package::WriteSpec& plan, std::string& error) {
  std::ifstream in(descriptionPath);
  if (!in) {
    error = "cannot read " + descriptionPath;
    return false;
  }
  const fs::path base = fs::path(descriptionPath).parent_path();
  std::multimap<std::string, std::string> keys;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto [key, value] = SplitAt(line, '=');
    // A multimap keeps equal keys in insertion order, so repeatable keys come back in file order.
    keys.emplace(key, value);
  }
  auto one = [&](const std::string& key, const std::string& fallback) {
    const auto it = keys.find(key);
    // The first occurrence of a key wins; later duplicates of single-valued keys are ignored.
    return it == keys.end() ? fallback : it->second;
  };
  auto all = [&](const std::string& key) {
    std::vector<std::string> values;
    for (auto [it, end] = keys.equal_range(key); it != end; ++it) values.push_back(it->second);
    return values;
  };

  plan.version = one("version", "5.5.0");
  plan.unicode = IsYes(one("unicode", "no"));
  plan.custom = IsYes(one("custom", "no"));
  plan.compression = one("compression", "lzma2");
  plan.password = one("password", "");
  plan.slices = static_cast<std::uint32_t>(std::stoul(one("slices", "0")));
  plan.date = one("date", "2015.03.01 10:20");

  std::string script;
  if (!ReadWhole(base / one("script", "install_script.iss"), script, error)) return false;
  const std::string scriptCharset = one("script_charset", "");
  if (!scriptCharset.empty() && !ConvertFromUtf8(script, scriptCharset, script)) {
    error = "the script has characters without a form in " + scriptCharset;
    return false;
  }
  plan.script = WithCrLf(script);
  if (const auto code = one("compiled_code", ""); !code.empty() &&
                                                  !ReadWhole(base / code, plan.compiledCode, error))
    return false;
  for (const auto& value : all("language")) {
    const auto [name, rest] = SplitAt(value, ':');
    const auto [file, charset] = SplitAt(rest, ':');
    package::Language language{name, {}};
    if (!ReadWhole(base / file, language.isl, error)) return false;
    if (!charset.empty() && !ConvertFromUtf8(language.isl, charset, language.isl)) {
      error = file + " has characters without a form in " + charset;
      return false;
    }
    language.isl = WithCrLf(language.isl);
    plan.languages.push_back(language);
  }

  // Files: every folder's tree, its relative paths with backslashes as installer paths.
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& folder : all("files")) {
    const fs::path root = base / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::string inside = fs::relative(entry.path(), root).generic_string();
      std::replace(inside.begin(), inside.end(), '/', '\\');
      files.emplace_back(inside, entry.path());
    }
  }
  // Only the folder scan is sorted, so its order does not depend on the directory listing; add and
  // extra files follow in their given order.
  std::sort(files.begin(), files.end());
  for (const auto& value : all("add")) {
    const auto [inside, file] = SplitAt(value, '=');
    files.emplace_back(inside, base / file);
  }
  for (const auto& [inside, file] : extraFiles) files.emplace_back(inside, fs::path(file));

  std::map<std::string, std::string> dates;
  for (const auto& value : all("file_date")) {
    const auto [path, date] = SplitAt(value, '=');
    dates[path] = date;
  }
  const auto encryptMasks = all("encrypt");
  std::map<std::string, std::uint32_t> itemOf;
  for (const auto& [inside, file] : files) {
    package::WriteItem item = FileItem(file);
    // An item is encrypted when any encrypt mask matches its installer path.
    for (const auto& mask : encryptMasks) item.encrypted |= package::MaskMatches(mask, inside);
    // If the same installer path appears twice, itemOf keeps the later item, and a duplicate= line
    // then refers to that one.
    itemOf[inside] = static_cast<std::uint32_t>(plan.items.size());
    plan.items.push_back(item);
    plan.entries.push_back({inside, dates.count(inside) ? dates[inside] : plan.date, itemOf[inside]});
  }
  for (const auto& value : all("duplicate")) {
    const auto [copy, original] = SplitAt(value, '=');
    // A duplicate must name a path gathered above; a path added only through another duplicate is
    // not found.
    if (!itemOf.count(original)) {
      error = "duplicate of a file the package does not hold: " + original;
      return false;
    }
    plan.entries.push_back({copy, dates.count(copy) ? dates[copy] : plan.date, itemOf[original]});
  }
  // The paths are checked after the duplicates are added, so copies are validated too.
  for (const auto& e : plan.entries) {
    // The unpacker refuses such names, so a package holding them would be no use.
    if (!package::IsSafeEntryPath(e.path)) {
      error = "unsafe path inside the installer: " + package::Printable(e.path);
      return false;
    }
  }
  for (const auto& e : plan.entries)
    if (!package::IsValidDate(e.date)) {
      error = "bad date for " + e.path + ": " + e.date;
      return false;
    }

  if (IsYes(one("exe", "no"))) {
    package::ExeStub stub;
    std::istringstream version(one("exe_version", "1.0.0.0"));
    std::string part;
    // Missing parts keep their defaults; for example, "2.5" gives 2.5.0.0.
    for (int i = 0; i < 4 && std::getline(version, part, '.'); ++i)
      stub.fileVersion[i] = static_cast<std::uint16_t>(std::stoul(part));
    // Comments is always the first string, and exe_string lines follow in file order.
    stub.strings.clear();
    stub.strings.emplace_back("Comments", one("exe_comments", "This installation was built with Inno Setup."));
    for (const auto& value : all("exe_string")) stub.strings.push_back(SplitAt(value, '='));
    plan.exe = stub;
  }
  return true;
}

}  // namespace tavrix::packer
