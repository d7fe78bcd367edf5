/*
 * Builds a minimal 32-bit Windows executable whose only resource is a version-information block.
 * Utf16, Node and Hex4 produce the pieces of that block. MakeVersionInfo nests string tables, a
 * translation entry and the fixed file info into one tree. MakeExeStub lays out the DOS header,
 * the PE headers, a one-instruction code section and a resource section, each padded to 512 bytes.
 * The package writer places the stub's bytes before the package.
 */
#include "package/pe_stub.h"

#include "package/byte_io.h"

namespace tavrix::package {

namespace {

// UTF-8 to UTF-16LE bytes, with the terminating zero.
std::string Utf16(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    // The lead byte gives the count of continuation bytes. Example: "é" is C3 A9, so extra is 1
    // and cp = (0xC3 & 0x1F) << 6 | 0x29 = 0xE9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    ++i;
    // A sequence cut short at the end of the string stops early and keeps the bits gathered so
    // far.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    auto unit = [&out](std::uint32_t u) {
      out.push_back(static_cast<char>(u & 0xFF));
      out.push_back(static_cast<char>(u >> 8));
    };
    // Code points above the BMP become a surrogate pair. Example: 0x1F600 minus 0x10000 is 0xF600,
    // giving D83D then DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  out.append(2, '\0');
  return out;
}

void PadTo4(std::string& s) {
  while (s.size() % 4) s.push_back('\0');
}

// One version-information node: wLength, wValueLength, wType, key, padding, value,
// padding, children. Each node starts DWORD-aligned relative to the block start, which
// holds because every node's length is padded before the next sibling is appended.
std::string Node(const std::string& key, const std::string& value, std::uint16_t valueLength,
                 std::uint16_t type, const std::vector<std::string>& children) {
  // The six header bytes are reserved as zeros and filled in once the total length is known.
  std::string body;
  body.append(6, '\0');
  body += Utf16(key);
  PadTo4(body);
  body += value;
  for (const auto& child : children) {
    PadTo4(body);
    body += child;
  }
  // wLength covers the header, key, value and children, but not any padding a parent adds after
  // this node.
  const auto length = static_cast<std::uint16_t>(body.size());
  body[0] = static_cast<char>(length & 0xFF);
  body[1] = static_cast<char>(length >> 8);
  body[2] = static_cast<char>(valueLength & 0xFF);
  body[3] = static_cast<char>(valueLength >> 8);
  body[4] = static_cast<char>(type & 0xFF);
  body[5] = static_cast<char>(type >> 8);
  return body;
}

std::string Hex4(std::uint16_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s(4, '0');
  // Example: 0x0409 with 0x04B0 gives "040904b0", the string table's key.
  for (int i = 3; i >= 0; --i, v >>= 4) s[i] = digits[v & 0xF];
  return s;
}

}  // namespace

std::string MakeVersionInfo(const ExeStub& stub) {
  ByteWriter fixed;  // VS_FIXEDFILEINFO
  const std::uint32_t ms = (std::uint32_t{stub.fileVersion[0]} << 16) | stub.fileVersion[1];
  const std::uint32_t ls = (std::uint32_t{stub.fileVersion[2]} << 16) | stub.fileVersion[3];
  // These are the thirteen 32-bit fields of the fixed file info, 52 bytes in all. That matches the
  // value length passed for the root node.
  for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x00040004u, 1u, 0u,
                          0u, 0u})
    fixed.U32(v);

  std::vector<std::string> strings;
  for (const auto& [key, value] : stub.strings) {
    const std::string text = Utf16(value);
    // String values give their length in UTF-16 units, including the terminator, so the byte count
    // is halved.
    strings.push_back(Node(key, text, static_cast<std::uint16_t>(text.size() / 2), 1, {}));
  }
  const std::string table = Node(Hex4(stub.language) + Hex4(stub.codePage), "", 0, 1, strings);
  const std::string stringInfo = Node("StringFileInfo", "", 0, 1, {table});

  ByteWriter translation;
  translation.U16(stub.language);
  translation.U16(stub.codePage);
  // The translation value is binary: its 4 is a byte count, and type 0 marks binary data.
  const std::string var = Node("Translation", translation.Bytes(), 4, 0, {});
  const std::string varInfo = Node("VarFileInfo", "", 0, 1, {var});

  return Node("VS_VERSION_INFO", fixed.Bytes(), 52, 0, {stringInfo, varInfo});
}

std::string MakeExeStub(const ExeStub& stub) {
  constexpr std::uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;
  constexpr std::uint32_t kPeOffset = 0x80;
  auto align = [](std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; };

  // Resource section: type RT_VERSION (16) -> name 1 -> language -> data entry -> data.
  const std::string info = MakeVersionInfo(stub);
  constexpr std::uint32_t kRsrcRva = 0x2000;
  ByteWriter rsrc;
  // Each directory level is a 16-byte header plus one 8-byte ID entry, so every level takes 24
  // bytes. The levels sit at 0, 24 and 48, and the data entry follows at 72.
  auto directory = [&rsrc](std::uint32_t id, std::uint32_t target) {
    for (std::uint32_t v : {0u, 0u, 0u}) rsrc.U32(v);  // characteristics, time, version
    rsrc.U16(0);                                      // named entries
    rsrc.U16(1);                                      // id entries
    rsrc.U32(id);
    rsrc.U32(target);
  };
  // The high bit marks an entry that points to a further directory rather than to a data entry.
  directory(16, 0x80000000u | 24);
  directory(1, 0x80000000u | 48);
  directory(stub.language, 72);
  // The data entry is 16 bytes long, so the version block starts at offset 88 in the section. Its
  // RVA is the section's RVA plus 88.
  rsrc.U32(kRsrcRva + 88);  // data RVA
  rsrc.U32(static_cast<std::uint32_t>(info.size()));
  rsrc.U32(0);
  rsrc.U32(0);
  rsrc.Raw(info.data(), info.size());
  const auto rsrcSize = static_cast<std::uint32_t>(rsrc.Bytes().size());
  // Example: a 900-byte resource section occupies 1024 bytes in the file.
  const std::uint32_t rsrcRaw = align(rsrcSize, kFileAlign);

  ByteWriter w;
  // DOS header: "MZ", e_lfanew at 0x3C; a stub program that prints its line and exits.
  std::string dos(kPeOffset, '\0');
  dos[0] = 'M';
  dos[1] = 'Z';
  dos[2] = static_cast<char>(0x90);
  dos[4] = 3;
  dos[8] = 4;
  dos[0x0C] = static_cast<char>(0xFF);
  dos[0x0D] = static_cast<char>(0xFF);
  dos[0x10] = static_cast<char>(0xB8);
  dos[0x18] = 0x40;
  dos[0x3C] = static_cast<char>(kPeOffset);
  const unsigned char program[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD,
                                   0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  const std::string line = "This program cannot be run in DOS mode.\r\r\n$";
  dos.replace(0x40, sizeof program, reinterpret_cast<const char*>(program), sizeof program);
  dos.replace(0x4E, line.size(), line);
  w.Raw(dos.data(), dos.size());

  w.Raw("PE\0\0", 4);
  w.U16(0x14C);  // i386
  w.U16(2);      // sections
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.U16(0xE0);    // optional header size
  w.U16(0x0102);  // executable, 32-bit

  // The image spans the headers and code page up to 0x2000, plus the resources rounded up to a 4
  // KiB section.
  const std::uint32_t imageSize = kRsrcRva + align(rsrcSize, kSectionAlign);
  w.U16(0x10B);  // PE32
  w.U8(10);
  w.U8(0);
  w.U32(kFileAlign);  // size of code
  w.U32(rsrcRaw);     // size of initialised data
  w.U32(0);
  w.U32(0x1000);  // entry point
  w.U32(0x1000);  // base of code
  w.U32(kRsrcRva);
  w.U32(0x400000);
  w.U32(kSectionAlign);
  w.U32(kFileAlign);
  w.U16(5);
  w.U16(1);
  w.U16(0);
  w.U16(0);
  w.U16(5);
  w.U16(1);
  w.U32(0);
  w.U32(imageSize);
  w.U32(kFileAlign);  // size of headers
  w.U32(0);           // checksum
  w.U16(2);           // Windows GUI
  w.U16(0x8140);      // NX compatible, dynamic base, terminal server aware
  for (std::uint32_t v : {0x100000u, 0x1000u, 0x100000u, 0x1000u, 0u, 16u}) w.U32(v);
  // Of the 16 data directories, only entry 2, the resource table, is filled.
  for (int i = 0; i < 16; ++i) {
    w.U32(i == 2 ? kRsrcRva : 0);
    w.U32(i == 2 ? rsrcSize : 0);
  }
  auto section = [&w](const char* name, std::uint32_t vsize, std::uint32_t rva, std::uint32_t raw,
                      std::uint32_t rawOffset, std::uint32_t flags) {
    char n[8] = {};
    for (int i = 0; i < 8 && name[i]; ++i) n[i] = name[i];
    w.Raw(n, 8);
    for (std::uint32_t v : {vsize, rva, raw, rawOffset, 0u, 0u}) w.U32(v);
    w.U16(0);
    w.U16(0);
    w.U32(flags);
  };
  section(".text", 3, 0x1000, kFileAlign, kFileAlign, 0x60000020);
  // File layout: the headers occupy 0..0x1FF, .text is at 0x200, and .rsrc is at 0x400. The
  // resulting size is a multiple of 512.
  section(".rsrc", rsrcSize, kRsrcRva, rsrcRaw, 2 * kFileAlign, 0x40000040);
  std::string& bytes = w.Bytes();
  // The headers are padded to the 512-byte header size declared above.
  bytes.resize(kFileAlign, '\0');
  // Entry point: xor eax, eax; ret.
  std::string text(kFileAlign, '\0');
  text[0] = '\x31';
  text[1] = '\xC0';
  text[2] = '\xC3';
  bytes += text;
  std::string resources = rsrc.Bytes();
  resources.resize(rsrcRaw, '\0');
  bytes += resources;
  return bytes;
}

}  // namespace tavrix::package
