// Builds small Windows executables with resources (a version resource, icons) for the
// tests and fuzz seeds.
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrix::testing {

struct VersionInfoSpec {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations = {{0x0409, 0x04b0}};
  std::string block = "040904b0";  // name of the string table
  std::vector<std::pair<std::string, std::string>> strings;  // ASCII keys and values
  std::uint32_t fileVersionMS = 0x00050005, fileVersionLS = 0x00070000;
};

namespace pe_detail {

inline void PutU16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
inline void PutU32(std::string& s, std::uint32_t v) {
  PutU16(s, std::uint16_t(v & 0xFFFF));
  PutU16(s, std::uint16_t(v >> 16));
}
inline void SetU16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
inline void SetU32(std::string& s, std::size_t at, std::uint32_t v) {
  SetU16(s, at, std::uint16_t(v & 0xFFFF));
  SetU16(s, at + 2, std::uint16_t(v >> 16));
}
inline void Pad4(std::string& s) {
  while (s.size() % 4) s += '\0';
}
inline std::string Utf16z(const std::string& ascii) {
  std::string out;
  for (char c : ascii) PutU16(out, std::uint8_t(c));
  PutU16(out, 0);
  return out;
}

// One VS_VERSIONINFO node; children are already-built nodes.
inline std::string Node(const std::string& key, const std::string& value, std::uint16_t valueLength,
                        std::uint16_t type, const std::vector<std::string>& children = {}) {
  std::string s(6, '\0');
  s += Utf16z(key);
  Pad4(s);
  s += value;
  if (!children.empty()) Pad4(s);
  for (const auto& child : children) {
    Pad4(s);
    s += child;
  }
  SetU16(s, 0, std::uint16_t(s.size()));
  SetU16(s, 2, valueLength);
  SetU16(s, 4, type);
  return s;
}

}  // namespace pe_detail

// The VS_VERSIONINFO bytes of a resource.
inline std::string BuildVersionInfo(const VersionInfoSpec& plan) {
  using namespace pe_detail;
  std::string fixed;
  PutU32(fixed, 0xFEEF04BD);
  PutU32(fixed, 0x00010000);
  PutU32(fixed, plan.fileVersionMS);
  PutU32(fixed, plan.fileVersionLS);
  while (fixed.size() < 52) fixed += '\0';

  std::vector<std::string> strings;
  for (const auto& [key, value] : plan.strings) {
    std::string text = Utf16z(value);
    strings.push_back(Node(key, text, std::uint16_t(text.size() / 2), 1));
  }
  std::string pairs;
  for (const auto& [language, codePage] : plan.translations) {
    PutU16(pairs, language);
    PutU16(pairs, codePage);
  }
  std::vector<std::string> children;
  if (!plan.strings.empty())
    children.push_back(Node("StringFileInfo", "", 0, 1, {Node(plan.block, "", 0, 1, strings)}));
  if (!plan.translations.empty())
    children.push_back(Node("VarFileInfo", "", 0, 1,
                            {Node("Translation", pairs, std::uint16_t(pairs.size()), 0)}));
  return Node("VS_VERSION_INFO", fixed, 52, 0, children);
}

namespace pe_detail {

// A PE file around one section of resource data at RVA 0x1000, file offset 0x200;
// without resources the section holds filler and the resource directory is empty.
inline std::string WrapResources(std::string rsrc, bool hasResources, bool pe64 = false) {
  const std::uint32_t sectionRva = 0x1000, sectionFile = 0x200;
  if (!hasResources) rsrc = std::string(16, '\xC3');
  const std::uint32_t rawSize = std::uint32_t((rsrc.size() + 0x1FF) & ~std::size_t(0x1FF));

  std::string file(0x40, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  SetU32(file, 0x3C, 0x40);
  file += std::string("PE\0\0", 4);
  const std::uint16_t optionalSize = pe64 ? 240 : 224;
  PutU16(file, pe64 ? 0x8664 : 0x014C);
  PutU16(file, 1);  // sections
  PutU32(file, 0);
  PutU32(file, 0);
  PutU32(file, 0);
  PutU16(file, optionalSize);
  PutU16(file, 0x0102);
  const std::size_t optional = file.size();
  file += std::string(optionalSize, '\0');
  SetU16(file, optional, pe64 ? 0x20B : 0x10B);
  const std::size_t directories = optional + (pe64 ? 112 : 96);
  SetU32(file, directories - 4, 16);
  if (hasResources) {
    SetU32(file, directories + 16, sectionRva);
    SetU32(file, directories + 20, std::uint32_t(rsrc.size()));
  }
  std::string section(".rsrc\0\0\0", 8);
  PutU32(section, std::uint32_t(rsrc.size()));
  PutU32(section, sectionRva);
  PutU32(section, rawSize);
  PutU32(section, sectionFile);
  section += std::string(16, '\0');
  file += section;
  file.resize(sectionFile, '\0');
  rsrc.resize(rawSize, '\0');
  return file + rsrc;
}

}  // namespace pe_detail

// A minimal PE file (PE32, or PE32+ with pe64) whose one section holds a resource
// directory with the given version resource; without one the file has no resources.
// Offsets of interest for tests that damage the file are fixed:
// e_lfanew at 0x3C, PE header at 0x40, resource section at file offset 0x200 (RVA 0x1000).
inline std::string BuildPe(const std::string& versionInfo, bool pe64 = false) {
  using namespace pe_detail;
  const std::uint32_t sectionRva = 0x1000;
  std::string rsrc;
  if (!versionInfo.empty()) {
    auto directory = [&rsrc](std::uint32_t id, std::uint32_t offset) {
      rsrc += std::string(14, '\0');
      PutU16(rsrc, 1);  // one id entry
      PutU32(rsrc, id);
      PutU32(rsrc, offset);
    };
    directory(16, 0x80000000u | 0x18);    // RT_VERSION
    directory(1, 0x80000000u | 0x30);     // VS_VERSION_INFO
    directory(0x0409, 0x48);              // language, leaf
    PutU32(rsrc, sectionRva + 0x58);      // data entry: RVA, size, code page, reserved
    PutU32(rsrc, std::uint32_t(versionInfo.size()));
    PutU32(rsrc, 0);
    PutU32(rsrc, 0);
    rsrc += versionInfo;
  }
  return WrapResources(rsrc, !versionInfo.empty(), pe64);
}

// One resource: its type, its numeric id or (when name is set) an upper-case name.
struct PeResource {
  std::uint32_t type;
  std::uint32_t id;
  std::string data;
  std::string name;
};

// A PE file with the given resources in one language, grouped by type in their order.
inline std::string BuildPeWithResources(const std::vector<PeResource>& resources) {
  using namespace pe_detail;
  const std::uint32_t sectionRva = 0x1000;
  std::vector<std::uint32_t> types;
  for (const auto& r : resources)
    if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  // Layout: root, one name directory per type, one language directory per resource,
  // the data entries, the names, then the data.
  const std::size_t root = 0, names = 16 + 8 * types.size();
  std::size_t at = names;
  std::vector<std::size_t> nameDirectory;
  for (auto type : types) {
    nameDirectory.push_back(at);
    at += 16 + 8 * std::size_t(std::count_if(resources.begin(), resources.end(),
                                             [type](const PeResource& r) { return r.type == type; }));
  }
  const std::size_t languages = at, entries = languages + 24 * resources.size();
  std::size_t strings = entries + 16 * resources.size();
  std::vector<std::size_t> nameAt;
  for (const auto& r : resources) {
    nameAt.push_back(strings);
    if (!r.name.empty()) strings += 2 + 2 * r.name.size();
  }
  std::size_t dataAt = (strings + 3) & ~std::size_t(3);
  std::string rsrc(dataAt, '\0');
  auto header = [&rsrc](std::size_t where, std::uint16_t named, std::uint16_t ids) {
    SetU16(rsrc, where + 12, named);
    SetU16(rsrc, where + 14, ids);
  };
  header(root, 0, std::uint16_t(types.size()));
  for (std::size_t t = 0; t < types.size(); ++t) {
    SetU32(rsrc, root + 16 + 8 * t, types[t]);
    SetU32(rsrc, root + 20 + 8 * t, 0x80000000u | std::uint32_t(nameDirectory[t]));
    std::size_t slot = 0;
    std::uint16_t named = 0, ids = 0;
    for (std::size_t i = 0; i < resources.size(); ++i) {
      const auto& r = resources[i];
      if (r.type != types[t]) continue;
      const std::size_t entry = nameDirectory[t] + 16 + 8 * slot++;
      if (r.name.empty()) {
        SetU32(rsrc, entry, r.id);
        ++ids;
      } else {
        SetU32(rsrc, entry, 0x80000000u | std::uint32_t(nameAt[i]));
        SetU16(rsrc, nameAt[i], std::uint16_t(r.name.size()));
        for (std::size_t c = 0; c < r.name.size(); ++c) SetU16(rsrc, nameAt[i] + 2 + 2 * c, std::uint8_t(r.name[c]));
        ++named;
      }
      const std::size_t language = languages + 24 * i;
      SetU32(rsrc, entry + 4, 0x80000000u | std::uint32_t(language));
      header(language, 0, 1);
      SetU32(rsrc, language + 16, 0x0409);
      SetU32(rsrc, language + 20, std::uint32_t(entries + 16 * i));
      SetU32(rsrc, entries + 16 * i, sectionRva + std::uint32_t(rsrc.size()));
      SetU32(rsrc, entries + 16 * i + 4, std::uint32_t(r.data.size()));
      rsrc += r.data;
      Pad4(rsrc);
    }
    header(nameDirectory[t], named, ids);
  }
  return WrapResources(rsrc, !resources.empty());
}

// An executable whose version resource has the given Comments string.
inline std::string BuildPeWithComments(const std::string& comments) {
  VersionInfoSpec plan;
  plan.strings = {{"CompanyName", "Tavrix Test"}, {"Comments", comments}};
  return BuildPe(BuildVersionInfo(plan));
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace tavrix::testing
