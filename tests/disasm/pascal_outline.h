// The outline of Pascal source that a rebuilt [Code] section is compared on with the script
// it was compiled from: each procedure's name and number of parameters, and its statements
// as nested control structures (if/else, loops, case, try) holding the calls and the string
// literals in their order. Names the compiled code does not keep (variables, parameters),
// begin/end that only group, casts and numbers are left out, so that the script's text and
// the rebuilt text give the same outline when the rebuilding is right.
#pragma once
#include <map>
#include <set>
#include <string>

namespace tavrix::test {

struct ProcOutline {
  std::size_t params = 0;
  std::string body;  // e.g. "if(CALL:POS 'v4'){CALL:MSGBOX 'text'}else{exit}"
};

// How the literals are written: the script's own 'text' + #13#10 pieces, or the rebuilt
// text's bracketed ['text'#13#10].
enum class LiteralForm { kScript, kBracketed };

struct PascalText {
  std::string text;
  LiteralForm form;
};

// The names that are calls in either text: names followed by "(", names that make a
// statement alone, and the procedures declared; casts to the types declared are not.
std::set<std::string> CallNames(const PascalText& a, const PascalText& b);

// Each procedure with a body, by its name in capitals.
std::map<std::string, ProcOutline> Outline(const PascalText& source, const std::set<std::string>& calls);

// The [Code] section of a setup script: its lines up to the next section.
std::string CodeSection(const std::string& script);

}  // namespace tavrix::test
