// A two-pass assembler for the description format of assembler.h: statements fill the tables,
// instructions are encoded as they come, and jumps and calls are patched when their labels and
// procedures are known.
#include "ifpsasm/assembler.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "disasm/container.h"
#include "disasm/instruction.h"
#include "disasm/mnemonics.h"

namespace tavrix::ifpsasm {

namespace {

using namespace tavrix::disasm;

// Thrown by every parsing and encoding step; Assemble catches it along with any other
// std::exception and reports it with the line number.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// Both writers copy the first bytes of the value's in-memory form, so the output takes the host's
// byte order, and Put keeps the low-order bytes on a little-endian host.
void Put(std::string& out, std::uint64_t v, int size) {
  out.append(reinterpret_cast<const char*>(&v), static_cast<std::size_t>(size));
}
void Patch32(std::string& out, std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); }

const std::map<std::string, std::uint8_t> kBases = {
    {"Byte", kU8}, {"ShortInt", kS8}, {"Word", kU16}, {"SmallInt", kS16}, {"Cardinal", kU32},
    {"Integer", kS32}, {"Single", kSingle}, {"Double", kDouble}, {"Extended", kExtended},
    {"AnsiString", kAnsiString}, {"Pointer", kPointer}, {"PAnsiChar", kPChar},
    {"Variant", kVariant}, {"Int64", kS64}, {"AnsiChar", kChar}, {"WideString", kWideString},
    {"WideChar", kWideChar}, {"Currency", kCurrency}, {"UnicodeString", kUnicodeString},
    {"UInt64", kU64}};

struct Proc {
  bool imported = false;
  std::string name, decl, code;
  bool nameStored = true;  // false: a DLL import the compiler keeps without its name
  std::vector<std::pair<bool, std::uint32_t>> params;  // unused for imports
  bool hasResult = false;
};

// Base 0 accepts decimal, 0x hex and leading-0 octal, so 0x10 gives 16; trailing text such as 12a
// is rejected, and results are cut to 32 bits, so -1 gives 0xFFFFFFFF.
std::uint32_t Number(const std::string& text) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used, 0);
    if (used != text.size()) throw Error("not a number: " + text);
    return static_cast<std::uint32_t>(v);
  } catch (const std::logic_error&) {
    throw Error("not a number: " + text);
  }
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Splits "a, T1('x, y'), b[c]" at the commas outside quotes.
std::vector<std::string> Operands(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (const char ch : text) {
    if (ch == '\'') quoted = !quoted;
    if (ch == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += ch;
  }
  out.push_back(cur);
  for (auto& o : out) {
    o.erase(0, o.find_first_not_of(' '));
    o.erase(o.find_last_not_of(' ') + 1);
  }
  // Empty operand text yields no operands rather than one empty operand, so need(0) can pass.
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

// 'it''s' -> it's
std::string Unquote(const std::string& text) {
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
    throw Error("bad text " + text);
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    out += text[i];
    // After a quote is copied, the second quote of a doubled pair is skipped: 'it''s' copies i, t,
    // the first quote, then s.
    if (text[i] == '\'') ++i;
  }
  return out;
}

std::string Utf16(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = b;
    // The leading byte tells how many continuation bytes follow: 0xF0 and up means 3, 0xE0 means
    // 2, 0xC0 means 1, and lower bytes stand alone.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // 0x3F >> extra keeps the payload bits of the leading byte: 0x1F for two-byte, 0x0F for
    // three-byte and 0x07 for four-byte sequences.
    if (extra) cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    // Code points past 0xFFFF become a surrogate pair: U+1F600 gives 0xF600 after the subtraction,
    // then 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      Put(out, 0xD800 + (cp >> 10), 2);
      cp = 0xDC00 + (cp & 0x3FF);
    }
    Put(out, cp, 2);
  }
  return out;
}

// Line is called once per line, then Finish once at the end; types and procedures are numbered by
// the order they are declared, with imports and script procedures sharing one count that is their
// index in procs_.
class Assembler {
 public:
  void Line(const std::string& raw) {
    const std::string& line = raw;
    const auto w = Words(line);
    if (w.empty() || w[0][0] == '#') return;
    // Inside a procedure every line goes to InProc until its end, so top-level statements are
    // treated as instructions there.
    if (current_ >= 0) return InProc(line, w);
    // build only affects types declared after it, since Type reads build_ when writing the build
    // 21 and build 23 fields.
    if (w[0] == "build" && w.size() == 2) build_ = Number(w[1]);
    else if (w[0] == "type") Type(w);
    else if (w[0] == "var") Var(w);
    else if (w[0] == "import") Import(w);
    else if (w[0] == "proc") StartProc(w);
    else throw Error("unknown statement " + w[0]);
  }

  std::string Finish() {
    if (current_ >= 0) throw Error("procedure " + procs_[current_].name + " has no end");
    // Calls are patched only here, so a procedure may be called before it is declared.
    for (const auto& [proc, at, name] : calls_) Patch32(procs_[proc].code, at, ProcNumber(name));
    std::string out;
    // The header is the signature, the build, the type, procedure and variable counts, the main
    // procedure's number, and a zero.
    for (const std::uint32_t v : {kSignature, build_, static_cast<std::uint32_t>(types_.size()),
                                  static_cast<std::uint32_t>(procs_.size()),
                                  static_cast<std::uint32_t>(varCount_), main_, 0u})
      Put32(out, v);
    out += typeBytes_;
    std::vector<std::size_t> where(procs_.size());
    for (std::size_t i = 0; i < procs_.size(); ++i) {
      const Proc& p = procs_[i];
      if (p.imported) {
        // An import is tagged 1 without a declaration and 3 with one, and its name is stored with
        // a one-byte length.
        out += static_cast<char>(p.decl.empty() ? 1 : 3);
        const std::string stored = p.nameStored ? p.name : std::string();
        out += static_cast<char>(stored.size());
        out += stored;
        if (!p.decl.empty()) {
          Put32(out, static_cast<std::uint32_t>(p.decl.size()));
          out += p.decl;
        }
        continue;
      }
      out += static_cast<char>(2);
      where[i] = out.size();
      Put32(out, 0);
      Put32(out, 0);
      Put32(out, static_cast<std::uint32_t>(p.name.size()));
      out += p.name;
      Put32(out, static_cast<std::uint32_t>(p.decl.size()));
      out += p.decl;
    }
    out += varBytes_;
    for (std::size_t i = 0; i < procs_.size(); ++i) {
      if (procs_[i].imported) continue;
      // Offsets are absolute within the container: a body appended when out holds 200 bytes gets
      // 200.
      Patch32(out, where[i], static_cast<std::uint32_t>(out.size()));
      Patch32(out, where[i] + 4, static_cast<std::uint32_t>(procs_[i].code.size()));
      out += procs_[i].code;
    }
    return out;
  }

 private:
  void Type(const std::vector<std::string>& w) {
    std::size_t n = w.size();
    std::string exportName;
    // The export suffix is taken off first, so n then counts only the type's own words: type set
    // 10 export S leaves n at 3.
    if (n >= 4 && w[n - 2] == "export") exportName = w[n - 1], n -= 2;
    if (n < 2) throw Error("type needs a base");
    std::string body;
    std::uint8_t base = 0;
    std::uint32_t setBytes = 0;
    if (auto it = kBases.find(w[1]); it != kBases.end() && n == 2) {
      base = it->second;
    } else if (w[1] == "array" && n == 3) {
      base = kArray, Put32(body, Number(w[2]));
    } else if (w[1] == "record" && n >= 3) {
      base = kRecord, Put32(body, static_cast<std::uint32_t>(n - 2));
      for (std::size_t i = 2; i < n; ++i) Put32(body, Number(w[i]));
    } else if (w[1] == "class" && n == 3) {
      base = kClass, Put32(body, static_cast<std::uint32_t>(w[2].size())), body += w[2];
    } else if (w[1] == "set" && n == 3) {
      base = kSet, Put32(body, Number(w[2]));
      // This byte size is kept per type so Operand can write a set constant in the set's own size.
      setBytes = (Number(w[2]) + 7) / 8;
    } else if (w[1] == "static" && n == 5) {
      base = kStaticArray, Put32(body, Number(w[2])), Put32(body, Number(w[3]));
      // The third number is written only for build 23 and later.
      if (build_ >= 23) Put32(body, Number(w[4]));
    } else {
      throw Error("unknown type " + w[1]);
    }
    typeBases_.push_back(base);
    setSizes_.push_back(setBytes);
    types_.push_back(exportName);
    // An exported type has bit 0x80 set in its base byte, and its name follows the body.
    typeBytes_ += static_cast<char>(exportName.empty() ? base : base | 0x80);
    typeBytes_ += body;
    if (!exportName.empty())
      Put32(typeBytes_, static_cast<std::uint32_t>(exportName.size())), typeBytes_ += exportName;
    if (build_ >= 21) Put32(typeBytes_, 0);  // no attributes
  }

  void Var(const std::vector<std::string>& w) {
    if (w.size() != 2 && !(w.size() == 4 && w[2] == "export"))
      throw Error("var <type> [export <name>]");
    Put32(varBytes_, Number(w[1]));
    varBytes_ += static_cast<char>(w.size() == 4 ? 1 : 0);
    if (w.size() == 4) Put32(varBytes_, static_cast<std::uint32_t>(w[3].size())), varBytes_ += w[3];
    ++varCount_;
  }

  static std::string Bits(const std::vector<std::string>& w, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < w.size(); ++i) out += static_cast<char>(Number(w[i]));
    return out;
  }

  void Import(const std::vector<std::string>& w) {
    Proc p;
    p.imported = true;
    if (w.size() < 2) throw Error("import needs a name");
    p.name = w[1];
    if (w.size() > 2 && w[2] == "bits") {
      p.decl = Bits(w, 3);
    } else if (w.size() >= 7 && w[2] == "dll") {
      static const std::map<std::string, char> conventions = {
          {"register", 0}, {"pascal", 1}, {"cdecl", 2}, {"stdcall", 3}, {"safecall", 4}};
      const auto cc = conventions.find(w[5]);
      if (cc == conventions.end()) throw Error("unknown calling convention " + w[5]);
      const bool delay = w[6] == "delayload";
      const std::size_t bits = delay ? 7 : 6;
      if (w.size() <= bits || w[bits] != "bits") throw Error("dll import needs bits");
      // The layout is dll:, the file, NUL, the function, NUL, the convention byte, the delayload
      // byte, NUL, then the bit bytes.
      p.decl = "dll:" + w[3] + '\0' + w[4] + '\0' + cc->second + static_cast<char>(delay) + '\0' +
               Bits(w, bits + 1);
      // "~NAME": stored without a name, as the compiler stores DLL imports; CALL still uses NAME.
      if (p.name.size() > 1 && p.name[0] == '~') p.name.erase(0, 1), p.nameStored = false;
    } else if (w.size() >= 6 && w[2] == "class") {
      // import <NAME> class <CLASS> <MEMBER> method <result> <modes...>
      //                                     | read <count> | write <count>
      std::string tail;
      if (w[5] == "method") {
        // A method's tail is a NUL byte followed by its result and mode bytes; a property's tail
        // is the 32-bit count.
        tail = std::string(1, '\0') + Bits(w, 6);
      } else if ((w[5] == "read" || w[5] == "write") && w.size() == 7) {
        Put32(tail, Number(w[6]));
      } else {
        throw Error("class import: method, read or write");
      }
      // A write gets @ after the member name, which is what sets it apart from a read with the
      // same tail.
      p.decl = "class:" + w[3] + "|" + w[4] + (w[5] == "write" ? "@" : "") + "|" + tail;
    } else if (w.size() != 2) {
      throw Error("bad import");
    }
    procs_.push_back(p);
  }

  void StartProc(const std::vector<std::string>& w) {
    if (w.size() < 3) throw Error("proc <NAME> <decl>");
    Proc p;
    p.name = w[1];
    std::size_t n = w.size();
    // A trailing main marks the entry procedure and is dropped from the declaration; a later main
    // replaces an earlier one.
    if (w[n - 1] == "main") main_ = static_cast<std::uint32_t>(procs_.size()), --n;
    for (std::size_t i = 2; i < n; ++i) p.decl += (i > 2 ? " " : "") + w[i];
    // A first declaration word of -1 means no result; a result shifts every Param address down by
    // one in Address.
    p.hasResult = w[2] != "-1";
    for (std::size_t i = 3; i < n; ++i)
      p.params.emplace_back(w[i][0] == '!', Number(w[i].substr(1)));
    current_ = static_cast<int>(procs_.size());
    procs_.push_back(p);
    // Labels and pending jumps are kept per procedure, so the same label name can be reused in the
    // next one.
    labels_.clear();
    jumps_.clear();
  }

  void InProc(const std::string& line, const std::vector<std::string>& w) {
    Proc& p = procs_[current_];
    if (w.size() == 1 && w[0] == "end") {
      for (const auto& [at, end, label] : jumps_) {
        const auto it = labels_.find(label);
        if (it == labels_.end()) throw Error("no label " + label);
        // A jump stores the label's offset minus the end of its instruction: a label at 10 reached
        // from an instruction ending at 25 stores -15, which is 0xFFFFFFF1.
        Patch32(p.code, at,
                static_cast<std::uint32_t>(static_cast<std::int64_t>(it->second) - end));
      }
      current_ = -1;
      return;
    }
    if (w.size() == 1 && w[0].back() == ':') {
      // A label is the code offset of the next instruction; if a label is repeated, the later one
      // is kept.
      labels_[w[0].substr(0, w[0].size() - 1)] = p.code.size();
      return;
    }
    Instruction(p, w[0], Operands(line.substr(line.find(w[0]) + w[0].size())));
  }

  void Instruction(Proc& p, const std::string& name, const std::vector<std::string>& ops) {
    std::size_t count = 0;
    const Mnemonic* table = MnemonicTable(count);
    const Mnemonic* m = nullptr;
    for (std::size_t i = 0; i < count; ++i)
      if (name == table[i].name) m = &table[i];
    if (m == nullptr) throw Error("unknown instruction " + name);
    std::string& code = p.code;
    auto need = [&](std::size_t n) {
      if (ops.size() != n) throw Error(name + " takes " + std::to_string(n) + " operand(s)");
    };
    code += static_cast<char>(m->opcode);
    // Jump targets are relative to the end of the whole instruction, which is only known after all
    // its operands are written.
    std::vector<std::pair<std::size_t, std::string>> pendingJumps;
    auto jump = [&](const std::string& label) {
      pendingJumps.emplace_back(code.size(), label);
      Put32(code, 0);
    };
    switch (m->opcode) {
      case kCalculate: case kCompare:
        need(m->opcode == kCompare ? 3 : 2);
        code += static_cast<char>(m->subcode);
        for (const auto& o : ops) Operand(p, o);
        break;
      case kCall:
        need(1);
        // The call target is recorded with its procedure and placeholder offset, and is resolved
        // by name in Finish.
        calls_.emplace_back(current_, code.size(), ops[0]);
        Put32(code, 0);
        break;
      case kPushType:
        need(1);
        Put32(code, TypeRef(ops[0]));
        break;
      case kGoto: case kFlagGoto: case kPopGoto: case kPop2Goto:
        need(1);
        jump(ops[0]);
        break;
      case kGotoIf: case kGotoIfNot:
        need(2);
        // The target is encoded before the condition, though the condition comes first in the
        // text.
        jump(ops[1]);
        Operand(p, ops[0]);
        break;
      case kSetFlag:
        need(1);
        Operand(p, ops[0]);
        // Here the subcode follows the operand, while for calculate and compare it comes before
        // the operands.
        code += static_cast<char>(m->subcode);
        break;
      case kPopExceptionHandler:
        need(0);
        code += static_cast<char>(m->subcode);
        break;
      case kPushExceptionHandler:
        need(4);
        for (const auto& o : ops) {
          // A - leaves that handler slot unset with kNone instead of a jump.
          if (o == "-") Put32(code, kNone);
          else jump(o);
        }
        break;
      default:
        for (const auto& o : ops) Operand(p, o);
        break;
    }
    for (const auto& [at, label] : pendingJumps) jumps_.emplace_back(at, code.size(), label);
  }

  std::uint32_t TypeRef(const std::string& text) {
    if (text.size() < 2 || text[0] != 'T') throw Error("type expected: " + text);
    const std::uint32_t t = Number(text.substr(1));
    if (t >= types_.size()) throw Error("no type " + text);
    return t;
  }

  std::uint32_t Address(const Proc& p, const std::string& text) {
    if (text.starts_with("G")) return Number(text.substr(1));
    // Stack slots sit around kStackBaseAddress: Result is just below it, parameters are below
    // that, and Var<n> is at the base plus n. With a result, Param1 is the base minus 2; without
    // one, it is the base minus 1.
    if (text == "Result") return kStackBaseAddress - 1;
    if (text.starts_with("Param"))
      return kStackBaseAddress - Number(text.substr(5)) - (p.hasResult ? 1 : 0);
    if (text.starts_with("Var")) return kStackBaseAddress + Number(text.substr(3));
    if (text.starts_with("Stack[") && text.back() == ']')
      return kStackBaseAddress + Number(text.substr(6, text.size() - 7));
    throw Error("variable expected: " + text);
  }

  // The first byte gives the operand's kind: 0 is a variable, 1 a typed constant, 2 a variable
  // indexed by a number, and 3 a variable indexed by another variable.
  void Operand(const Proc& p, const std::string& text) {
    std::string& code = procs_[current_].code;
    const auto open = text.find('(');
    if (text.starts_with("T") && open != std::string::npos && text.back() == ')') {
      const std::uint32_t t = TypeRef(text.substr(0, open));
      code += '\1';
      Put32(code, t);
      if (typeBases_[t] == kSet) {  // T<n>(<mask>): the set's bit mask, in the set's size
        const std::uint32_t size = setSizes_[t];
        // The mask has at most 32 bits from Number and is written in min(size, 8) bytes, with zero
        // padding past 8: a 10-bit set takes 2 bytes.
        Put(code, Number(text.substr(open + 1, text.size() - open - 2)), static_cast<int>(std::min<std::uint32_t>(size, 8)));
        if (size > 8) code.append(size - 8, '\0');
      } else
        Constant(code, typeBases_[t], text.substr(open + 1, text.size() - open - 2));
      return;
    }
    const auto bracket = text.find('[');
    if (bracket != std::string::npos && !text.starts_with("Stack[") && text.back() == ']') {
      const std::string base = text.substr(0, bracket);
      const std::string index = text.substr(bracket + 1, text.size() - bracket - 2);
      // An index that starts with a digit is a number; anything else is a variable name.
      const bool constIndex = !index.empty() && std::isdigit(static_cast<unsigned char>(index[0]));
      code += constIndex ? '\2' : '\3';
      Put32(code, Address(p, base));
      Put32(code, constIndex ? Number(index) : Address(p, index));
      return;
    }
    code += '\0';
    Put32(code, Address(p, text));
  }

  static void Constant(std::string& code, std::uint8_t base, const std::string& value) {
    switch (base) {
      case kU8: case kS8: Put(code, Number(value), 1); return;
      case kU16: case kS16: Put(code, Number(value), 2); return;
      case kU32: case kS32: Put(code, Number(value), 4); return;
      // 64-bit values go through stoll directly, which keeps all 64 bits but accepts only decimal.
      case kS64: case kU64: Put(code, static_cast<std::uint64_t>(std::stoll(value)), 8); return;
      case kAnsiString: case kPChar: {
        const std::string s = Unquote(value);
        Put32(code, static_cast<std::uint32_t>(s.size()));
        code += s;
        return;
      }
      case kUnicodeString: case kWideString: {
        const std::string s = Utf16(Unquote(value));
        // The count is in UTF-16 units, half the byte length, which ReadValue doubles back when
        // reading.
        Put32(code, static_cast<std::uint32_t>(s.size() / 2));
        code += s;
        return;
      }
      case kChar: code += Unquote(value).substr(0, 1); return;
      case kDouble: {
        const double d = std::stod(value);
        code.append(reinterpret_cast<const char*>(&d), 8);
        return;
      }
      default: throw Error("no constants of this type");
    }
  }

  std::uint32_t ProcNumber(const std::string& name) {
    // The first procedure with the name wins; an import written as ~NAME is found by NAME because
    // Import strips the tilde.
    for (std::size_t i = 0; i < procs_.size(); ++i)
      if (procs_[i].name == name) return static_cast<std::uint32_t>(i);
    throw Error("no procedure " + name);
  }

  std::uint32_t build_ = 23;
  std::uint32_t main_ = kNone;
  std::vector<std::string> types_;  // export names
  std::vector<std::uint8_t> typeBases_;
  std::vector<std::uint32_t> setSizes_;
  std::string typeBytes_, varBytes_;
  std::size_t varCount_ = 0;
  std::vector<Proc> procs_;
  int current_ = -1;
  std::map<std::string, std::size_t> labels_;
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> jumps_;  // at, end, label
  std::vector<std::tuple<int, std::size_t, std::string>> calls_;         // proc, at, name
};

}  // namespace

bool Assemble(const std::string& description, std::string& container, std::string& error) {
  Assembler a;
  std::istringstream in(description);
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      // Carriage returns are stripped so that descriptions with CRLF line endings assemble the
      // same way.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      a.Line(line);
    }
    container = a.Finish();
    return true;
  } catch (const std::exception& e) {
    // Errors from Finish carry the number of the last line read; with no lines read there is no
    // prefix.
    error = (number ? "line " + std::to_string(number) + ": " : "") + e.what();
    return false;
  }
}

}  // namespace tavrix::ifpsasm
