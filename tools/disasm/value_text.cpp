// Constants as text: numbers by their type, texts quoted as Pascal writes them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>

#include <string>

#include "disasm/names.h"

namespace tavrix::disasm {

namespace {

template <typename T>
T Load(const std::string& bytes) {
  T v{};
  std::memcpy(&v, bytes.data(), sizeof(T) <= bytes.size() ? sizeof(T) : bytes.size());
  return v;
}

std::string Shortest(double d) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// The x87 80-bit format: 64-bit mantissa with explicit integer bit, 15-bit exponent, sign.
std::string Extended80(const std::string& b) {
  const auto mantissa = Load<std::uint64_t>(b);
  const auto top = static_cast<std::uint16_t>(static_cast<unsigned char>(b[8]) |
                                              static_cast<unsigned char>(b[9]) << 8);
  const int exponent = top & 0x7FFF;
  const bool negative = (top & 0x8000) != 0;
  if (exponent == 0x7FFF) return (mantissa << 1) ? "NaN" : negative ? "-Inf" : "Inf";
  const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return Shortest(negative ? -value : value);
}

// Quoted runs for printable characters, #n for the rest: 'abc'#13#10'def'. In a bracketed
// literal a "]" that would follow a quote is written #93: the text then never holds the "']"
// that ends it for the strings list.
class Quoter {
 public:
  explicit Quoter(bool bracketed) : bracketed_(bracketed) {}
  void Printable(std::string_view utf8) {
    for (const char ch : utf8) {
      if (bracketed_ && ch == ']' && (!open_ || out_.back() == '\'')) {
        Code(93);
        continue;
      }
      if (!open_) out_ += '\'';
      open_ = true;
      out_ += ch;
      if (ch == '\'') out_ += '\'';
    }
  }
  void Code(std::uint32_t code) {
    if (open_) out_ += '\'';
    open_ = false;
    out_ += '#' + std::to_string(code);
  }
  std::string Done() {
    if (open_) out_ += '\'';
    if (out_.empty()) out_ = "''";
    return out_;
  }

 private:
  bool bracketed_;
  std::string out_;
  bool open_ = false;
};

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// 8-bit text: the code page is not stored, so bytes beyond ASCII are written as codes.
std::string AnsiText(const std::string& bytes, bool bracketed) {
  Quoter q(bracketed);
  for (const unsigned char ch : bytes) {
    if (ch >= 32 && ch < 127) q.Printable(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    else q.Code(ch);
  }
  return q.Done();
}

std::string Utf16Text(const std::string& bytes, bool bracketed) {
  Quoter q(bracketed);
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      q.Code(cp);  // a lone surrogate has no UTF-8 form
      continue;
    }
    if (cp < 32 || cp == 127) {
      q.Code(cp);
      continue;
    }
    std::string utf8;
    AppendUtf8(utf8, cp);
    q.Printable(utf8);
  }
  return q.Done();
}

// Texts beyond this many bytes are cut in the listing: one line stays of a size a viewer handles.
constexpr std::size_t kLongestShownText = 64 * 1024;

// How a text is written: in the listing in brackets, ['...'], the form the viewer's strings
// list finds, and cut when long (saying its full size behind the brackets); in the source as
// the plain Pascal literal, whole, as the compiler takes it.
enum class TextForm { kBracketed, kSource };

std::string Shown(const std::string& bytes, std::string (*quote)(const std::string&, bool),
                  TextForm form) {
  if (form == TextForm::kSource) return quote(bytes, false);
  if (bytes.size() <= kLongestShownText) return "[" + quote(bytes, true) + "]";
  return "[" + quote(bytes.substr(0, kLongestShownText), true) + "]...(" +
         std::to_string(bytes.size()) + " bytes)";
}

// 8-bit text through a Windows code page, as UTF-16 for the quoting; empty when the code
// page is unknown here or the bytes do not convert.
std::string ThroughCodePage(const std::string& bytes, unsigned codePage) {
  const std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-16LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  char* to = out.data();
  const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return "";
  out.resize(out.size() - outLeft);
  return out;
}

std::string Number(const Container& c, const Value& v, unsigned codePage = 0,
                   TextForm form = TextForm::kBracketed) {
  const std::string& b = v.bytes;
  switch (c.types[v.type].base) {
    case kU8: return std::to_string(Load<std::uint8_t>(b));
    case kS8: return std::to_string(Load<std::int8_t>(b));
    case kU16: return std::to_string(Load<std::uint16_t>(b));
    case kS16: return std::to_string(Load<std::int16_t>(b));
    case kU32: return std::to_string(Load<std::uint32_t>(b));
    case kS32: return std::to_string(Load<std::int32_t>(b));
    case kS64: return std::to_string(Load<std::int64_t>(b));
    case kU64: return std::to_string(Load<std::uint64_t>(b));
    case kSingle: return Shortest(Load<float>(b));
    case kDouble: return Shortest(Load<double>(b));
    case kExtended: return Extended80(b);
    case kCurrency: {
      const std::int64_t raw = Load<std::int64_t>(b);
      const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : raw;
      std::string frac = std::to_string(magnitude % 10000);
      frac.insert(0, 4 - frac.size(), '0');
      return (raw < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + frac;
    }
    case kChar: return Shown(b, AnsiText, form);
    case kWideChar: return Shown(b, Utf16Text, form);
    case kAnsiString: case kPChar: {
      if (codePage != 0 && (form == TextForm::kSource || b.size() <= kLongestShownText)) {
        const std::string wide = ThroughCodePage(b, codePage);
        if (!wide.empty()) return Shown(wide, Utf16Text, form);
      }
      return Shown(b, AnsiText, form);
    }
    case kWideString: case kUnicodeString: return Shown(b, Utf16Text, form);
    case kProcPtr: return "@" + ProcName(c, Load<std::uint32_t>(b));
    default: {
      std::string out = "[";
      for (std::size_t i = 0; i < b.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(b[i]));
        out += (i ? " " : "") + std::string(hex);
      }
      return out + "]";
    }
  }
}

}  // namespace

std::string ValueText(const Container& c, const Value& v) {
  if (v.type >= c.types.size()) return "?";
  switch (c.types[v.type].base) {
    case kChar: case kWideChar: case kAnsiString: case kPChar: case kWideString:
    case kUnicodeString:
      return TypeName(c, v.type) + Number(c, v);  // already bracketed
    default:
      return TypeName(c, v.type) + "(" + Number(c, v) + ")";
  }
}

std::string ConstantText(const Container& c, const Value& v, unsigned codePage) {
  if (v.type >= c.types.size()) return "?";
  return Number(c, v, codePage);
}

std::string SourceText(const Container& c, const Value& v, unsigned codePage) {
  if (v.type >= c.types.size()) return "?";
  return Number(c, v, codePage, TextForm::kSource);
}

}  // namespace tavrix::disasm
