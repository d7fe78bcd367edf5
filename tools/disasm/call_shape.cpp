// Call shapes from the four kinds of import declaration and from script signatures.
#include "disasm/call_shape.h"

#include <cstring>
#include <string_view>

#include "disasm/engine_builtins.h"
#include "disasm/names.h"

namespace tavrix::disasm {

namespace {

// A result flag byte, then one byte per parameter: 0 by value, anything else by reference.
bool FromModes(std::string_view bits, CallShape& s) {
  if (bits.empty()) return false;
  s.hasResult = bits[0] != 0;
  for (std::size_t i = 1; i < bits.size(); ++i) s.byReference.push_back(bits[i] != 0);
  s.known = true;
  return true;
}

// "dll:" <dll> #0 <function> #0 <convention> <delay-load> [<altered search path>] <modes>.
// Newer compilers write the search-path byte; the build tells which.
void FromDll(std::string_view rest, std::uint32_t build, CallShape& s) {
  const auto dllEnd = rest.find('\0');
  if (dllEnd == std::string_view::npos) return;
  const auto fnEnd = rest.find('\0', dllEnd + 1);
  if (fnEnd == std::string_view::npos || rest.size() < fnEnd + 3) return;
  std::string_view modes = rest.substr(fnEnd + 3);
  (void)build;
  // The search-path flag, then the result flag and the modes.
  if (modes.size() >= 2) modes.remove_prefix(1);
  FromModes(modes, s);
}

void FromClassMember(std::string_view rest, CallShape& s) {
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return;
  const auto bar2 = rest.find('|', bar + 1);
  if (bar2 == std::string_view::npos) return;
  std::string member(rest.substr(bar + 1, bar2 - bar - 1));
  const std::string_view tail = rest.substr(bar2 + 1);
  if (!member.empty() && member.back() == '@') {
    member.pop_back();
    s.kind = CallShape::kPropertyWrite;
  } else if (tail.size() == 4 && tail[0] != 0) {
    // A property's reader: a 4-byte count, never 0 as it takes in the object. A method's
    // tail starts with a 0 (its calling convention).
    s.kind = CallShape::kPropertyRead;
    s.hasResult = true;
  } else {
    s.kind = CallShape::kMethod;
  }
  s.member = Printable(member);
  if (s.kind == CallShape::kMethod) {
    // <convention> <result flag> <modes>, and the object itself as the first argument.
    if (tail.size() < 2) return;
    s.byReference.push_back(false);
    FromModes(tail.substr(1), s);
    return;
  }
  if (tail.size() != 4) return;
  std::uint32_t count = 0;
  std::memcpy(&count, tail.data(), 4);
  if (count > 64) return;
  // The count takes in the object; a write passes the value after it as well.
  s.byReference.assign(count + (s.kind == CallShape::kPropertyWrite ? 1 : 0), false);
  s.known = true;
}

}  // namespace

CallShape ShapeOf(const Container& c, std::uint32_t proc) {
  CallShape s;
  if (proc >= c.procs.size()) return s;
  const ProcRecord& p = c.procs[proc];
  if (!p.imported) {
    const Signature sig = ReadSignature(p.decl);
    if (!sig.known) return s;
    s.known = true;
    s.hasResult = sig.hasResult;
    for (const auto& [byRef, type] : sig.params) s.byReference.push_back(byRef);
    return s;
  }
  const std::string_view decl = p.decl;
  if (decl.starts_with("dll:")) FromDll(decl.substr(4), c.build, s);
  else if (decl.starts_with("class:")) FromClassMember(decl.substr(6), s);
  else if (!decl.starts_with("intf:")) FromModes(ImportModes(c, p), s);
  return s;
}

}  // namespace tavrix::disasm
