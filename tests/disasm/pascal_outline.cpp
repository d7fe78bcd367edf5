/*
 * Reduces Pascal source to an outline that tests can compare: for each procedure with a body, its
 * parameter count and a string that keeps only its control structure, the calls it makes and its
 * text literals. Lexer turns text into upper-cased words, decoded literals (optionally in the
 * rebuilt ['...'] form), numbers and symbols, and Tokens then folds leading 'a' + 'b' chains.
 * CallNames collects the names used as calls in two sources and drops the type names. Parser walks
 * one source's tokens against that shared call set and builds the map of ProcOutline. CodeSection
 * extracts the [Code] lines of a script before any of this runs.
 */
#include "pascal_outline.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace tavrix::test {

namespace {

// A word is a name or keyword in capitals; a text is a decoded literal; a number is kept as
// written; a symbol is one or two characters.
enum class Kind { kWord, kText, kNumber, kSymbol };

struct Token {
  Kind kind;
  std::string text;  // a word in capitals; a literal's characters (UTF-8); a symbol
};

// A text token never matches, so a literal holding ";" or "END" cannot end a statement or act as a
// keyword.
bool Is(const Token& t, const char* text) { return t.kind != Kind::kText && t.text == text; }

// One, two or three bytes for code points below 0x80, below 0x800, and otherwise; e.g. 0xE9 gives
// 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Holds a reference to the source text, which must outlive Run.
class Lexer {
 public:
  Lexer(const std::string& s, LiteralForm form) : s_(s), form_(form) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    while (SkipSpaceAndComments()) {
      const char c = s_[p_];
      // A '#' followed by a letter as the first non-blank on a line is a preprocessor line and is
      // skipped whole; '#' followed by a digit or '$' is a character literal instead.
      if (c == '#' && AtLineStart() && p_ + 1 < s_.size() && std::isalpha(static_cast<unsigned char>(s_[p_ + 1]))) {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;  // a preprocessor line
      } else if (form_ == LiteralForm::kBracketed && c == '[' && BracketedLiteral(out)) {
      } else if (StartsLiteral(p_)) {
        out.push_back({Kind::kText, Literal()});
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::string w;
        while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
          w += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[p_++])));
        out.push_back({Kind::kWord, w});
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
        std::string n(1, s_[p_++]);
        // Hex digits and dots are taken, so $FF and 1.5 are one token each, but the scan stops
        // before "..", so 1..5 reads as 1, "..", 5.
        while (p_ < s_.size() && (std::isxdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.') &&
               s_.compare(p_, 2, "..") != 0)
          n += s_[p_++];
        out.push_back({Kind::kNumber, n});
      } else {
        // Each two-character operator is tried at this position, and a match replaces the single
        // character before p_ advances by its length.
        static const char* const kPairs[] = {":=", "<=", ">=", "<>", ".."};
        std::string sym(1, c);
        for (const char* pair : kPairs)
          if (s_.compare(p_, 2, pair) == 0) sym = pair;
        p_ += sym.size();
        out.push_back({Kind::kSymbol, sym});
      }
    }
    return out;
  }

 private:
  bool AtLineStart() const {
    // Walks back over blanks; reaching a newline or the start of the text means the position opens
    // a line.
    for (std::size_t k = p_; k-- > 0;) {
      if (s_[k] == '\n') return true;
      if (s_[k] != ' ' && s_[k] != '\t') return false;
    }
    return true;
  }
  // Returns false only at the end of the input; an unclosed { or (* comment runs to the end.
  bool SkipSpaceAndComments() {
    while (p_ < s_.size()) {
      if (std::isspace(static_cast<unsigned char>(s_[p_]))) {
        ++p_;
      } else if (s_.compare(p_, 2, "//") == 0) {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else if (s_[p_] == '{') {
        // Braces do not nest: the first '}' closes the comment.
        const std::size_t end = s_.find('}', p_);
        p_ = end == std::string::npos ? s_.size() : end + 1;
      } else if (s_.compare(p_, 2, "(*") == 0) {
        const std::size_t end = s_.find("*)", p_ + 2);
        p_ = end == std::string::npos ? s_.size() : end + 2;
      } else {
        return true;
      }
    }
    return false;
  }
  bool StartsLiteral(std::size_t at) const {
    if (at >= s_.size()) return false;
    // A quote opens a quoted piece, and '#' opens a character only when a digit or '$' follows it.
    if (s_[at] == '\'') return true;
    return s_[at] == '#' && at + 1 < s_.size() &&
           (std::isdigit(static_cast<unsigned char>(s_[at + 1])) || s_[at + 1] == '$');
  }
  // Quoted pieces and #n characters, side by side or with white space (lines too) between them.
  std::string Literal() {
    std::string text;
    while (StartsLiteral(p_)) {
      if (s_[p_] == '\'') {
        ++p_;
        while (p_ < s_.size()) {
          // Inside a quoted piece, a doubled quote stands for one quote character.
          if (s_[p_] == '\'' && p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
            text += '\'', p_ += 2;
          } else if (s_[p_] == '\'') {
            ++p_;
            break;
          } else {
            text += s_[p_++];
          }
        }
      } else {
        ++p_;
        // #n is decimal and #$n is hex.
        const bool hex = s_[p_] == '$';
        if (hex) ++p_;
        std::uint32_t c = 0;
        while (p_ < s_.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s_[p_]))
                                      : std::isdigit(static_cast<unsigned char>(s_[p_]))))
          c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::stoi(std::string(1, s_[p_++]), nullptr, 16));
        AppendUtf8(text, c);
      }
      // Blanks, line breaks included, are skipped only when another piece follows, so 'a' #13#10
      // 'b' is one literal; otherwise p_ stays right after the last piece.
      std::size_t q = p_;
      while (q < s_.size() && std::isspace(static_cast<unsigned char>(s_[q]))) ++q;
      if (StartsLiteral(q)) p_ = q;
    }
    return text;
  }
  // The rebuilt text writes a literal as ['...'].
  bool BracketedLiteral(std::vector<Token>& out) {
    const std::size_t start = p_;
    ++p_;
    if (!StartsLiteral(p_)) return (p_ = start), false;
    std::string text = Literal();
    if (p_ >= s_.size() || s_[p_] != ']') return (p_ = start), false;
    ++p_;
    out.push_back({Kind::kText, std::move(text)});
    return true;
  }

  const std::string& s_;
  LiteralForm form_;
  std::size_t p_ = 0;
};

// 'a' + 'b' at the start of an operand chain is one literal, as the compiler folds it.
std::vector<Token> Tokens(const PascalText& t) {
  std::vector<Token> in = Lexer(t.text, t.form).Run(), out;
  for (std::size_t k = 0; k < in.size(); ++k) {
    out.push_back(in[k]);
    // Folding starts only at a literal that no '+' precedes, so in x + 'a' + 'b' nothing is
    // joined.
    if (in[k].kind != Kind::kText || (k > 0 && Is(in[k - 1], "+"))) continue;
    // Joins while a '+' and another literal follow: 'a' + 'b' + 'c' becomes 'abc', and 'a' + 'b' +
    // x becomes 'ab', '+', x.
    while (k + 2 < in.size() && Is(in[k + 1], "+") && in[k + 2].kind == Kind::kText) {
      out.back().text += in[k + 2].text;
      k += 2;
    }
  }
  return out;
}

// Keywords, which are never recorded as calls or types.
const std::set<std::string> kReserved = {
    "IF", "THEN", "ELSE", "WHILE", "DO", "FOR", "TO", "DOWNTO", "REPEAT", "UNTIL", "CASE",
    "OF", "TRY", "EXCEPT", "FINALLY", "BEGIN", "END", "WITH", "AND", "OR", "NOT", "XOR",
    "DIV", "MOD", "SHL", "SHR", "VAR", "CONST", "TYPE", "PROCEDURE", "FUNCTION", "EXIT",
    "BREAK", "CONTINUE", "RESULT", "NIL", "TRUE", "FALSE", "ARRAY", "RECORD", "IN", "IS",
    "AS", "EXTERNAL", "OUT"};

// Seeds the type set, so these names leave the call set even when written as a conversion such as
// Integer(x).
const std::set<std::string> kBuiltInTypes = {
    "BYTE", "WORD", "DWORD", "CARDINAL", "INTEGER", "LONGINT", "LONGWORD", "INT64",
    "STRING", "ANSISTRING", "UNICODESTRING", "CHAR", "BOOLEAN", "SINGLE", "DOUBLE",
    "EXTENDED", "PANSICHAR", "PCHAR", "HWND", "THANDLE"};

// Tokens after which a statement can begin; they tell a bare call such as "Update;" from the last
// name of an expression.
bool OpensStatement(const Token& t) {
  for (const char* w : {";", "BEGIN", "THEN", "ELSE", "DO", "REPEAT", "TRY", "EXCEPT", "FINALLY", ":"})
    if (Is(t, w)) return true;
  return false;
}

// Names count as calls after PROCEDURE or FUNCTION, before '(', or as a statement on their own.
// Names count as types after ':' and before ';', ')' or '=', and on both sides of "A = B;". Types
// are subtracted in CallNames.
void CollectCalls(const std::vector<Token>& t, std::set<std::string>& calls, std::set<std::string>& types) {
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].kind != Kind::kWord || kReserved.count(t[k].text)) continue;
    const Token* next = k + 1 < t.size() ? &t[k + 1] : nullptr;
    const Token* before = k > 0 ? &t[k - 1] : nullptr;
    if (before && (Is(*before, "PROCEDURE") || Is(*before, "FUNCTION"))) calls.insert(t[k].text);
    if (next && Is(*next, "(")) calls.insert(t[k].text);
    if (next && (Is(*next, ";") || Is(*next, ")") || Is(*next, "=")) && before && Is(*before, ":"))
      types.insert(t[k].text);
    if (next && Is(*next, "=") && k + 3 < t.size() && t[k + 2].kind == Kind::kWord && Is(t[k + 3], ";"))
      types.insert(t[k].text), types.insert(t[k + 2].text);
    // A name that makes a statement alone: "Update;", "WizardForm.Label.Update;".
    if (next && (Is(*next, ";") || Is(*next, "END") || Is(*next, "ELSE") || Is(*next, "UNTIL"))) {
      std::size_t start = k;
      while (start >= 2 && Is(t[start - 1], ".") && t[start - 2].kind == Kind::kWord) start -= 2;
      if (start > 0 && OpensStatement(t[start - 1])) calls.insert(t[k].text);
    }
  }
}

class Parser {
 public:
  // calls_ is a reference, so the set passed in must outlive the Parser.
  Parser(std::vector<Token> t, const std::set<std::string>& calls) : t_(std::move(t)), calls_(calls) {}

  // Each PROCEDURE or FUNCTION keyword starts a header, and any other token is stepped over; a
  // later body with the same name replaces the earlier one.
  std::map<std::string, ProcOutline> Procedures() {
    std::map<std::string, ProcOutline> out;
    while (p_ < t_.size()) {
      if (Word("PROCEDURE") || Word("FUNCTION")) {
        Procedure(out);
      } else {
        ++p_;
      }
    }
    return out;
  }

 private:
  bool At(const char* text) const { return p_ < t_.size() && Is(t_[p_], text); }
  bool Word(const char* text) const { return At(text) && t_[p_].kind == Kind::kWord; }

  void Procedure(std::map<std::string, ProcOutline>& out) {
    ++p_;
    if (p_ >= t_.size()) return;
    const std::string name = t_[p_++].text;
    ProcOutline proc;
    if (At("(")) proc.params = Parameters();
    while (p_ < t_.size() && !At(";")) ++p_;  // the result type
    // Steps past the ';' that ends the header.
    ++p_;
    // Directives; an external or forward declaration has no body here.
    while (Word("EXTERNAL") || Word("FORWARD") || Word("STDCALL") || Word("CDECL")) {
      const bool noBody = Word("EXTERNAL") || Word("FORWARD");
      while (p_ < t_.size() && !At(";")) ++p_;
      ++p_;
      if (noBody) return;
    }
    // Local declarations are skipped up to BEGIN. If another PROCEDURE or FUNCTION comes first,
    // this one stays unrecorded, and Procedures picks up the new header.
    while (p_ < t_.size() && !Word("BEGIN")) {
      if (Word("PROCEDURE") || Word("FUNCTION")) return;
      ++p_;
    }
    proc.body = Compound();
    out[name] = proc;
  }

  // Counts names in each group: (a, b: Integer; var c: String) gives 2 + 1 = 3. VAR, CONST and OUT
  // are not counted, and words after ':' are ignored until the next ';'.
  std::size_t Parameters() {
    std::size_t count = 0, names = 0;
    bool typePart = false;
    for (++p_; p_ < t_.size() && !At(")"); ++p_) {
      if (At(";")) typePart = false, count += names, names = 0;
      else if (At(":")) typePart = true;
      else if (!typePart && t_[p_].kind == Kind::kWord && !Word("VAR") && !Word("CONST") && !Word("OUT")) ++names;
    }
    // Steps past the ')'.
    ++p_;
    return count + names;
  }

  std::string Compound() {
    ++p_;  // begin
    std::string body = Statements({"END"});
    ++p_;  // end
    return body;
  }

  // Returns at a stop word without consuming it. A token that no statement used is skipped, so the
  // loop always advances.
  std::string Statements(std::initializer_list<const char*> stops) {
    std::string out;
    while (p_ < t_.size()) {
      for (const char* s : stops)
        if (Word(s)) return out;
      const std::size_t before = p_;
      out += Statement();
      if (At(";")) ++p_;
      else if (p_ == before) ++p_;  // something this outline does not know: go on
    }
    return out;
  }

  // Shapes: if(..){..}else{..}, while(..){..}, for(..){..}, repeat{..}until(..), case(..){..},
  // try{..}except{..} or finally{..}; exit, break and continue become lower case with a space. Any
  // other statement is reduced to its items.
  std::string Statement() {
    if (Word("BEGIN")) return Compound();
    if (Word("IF")) {
      ++p_;
      std::string out = "if(" + Items({"THEN"}) + "){";
      ++p_;
      out += Statement() + "}";
      if (Word("ELSE")) {
        ++p_;
        out += "else{" + Statement() + "}";
      }
      return out;
    }
    if (Word("WHILE") || Word("FOR") || Word("WITH")) {
      const std::string kind = t_[p_++].text;
      const std::string head = Items({"DO"});
      ++p_;
      const std::string body = Statement();
      // A WITH block adds no wrapper: its head's items are placed directly before its body.
      if (kind == "WITH") return head + body;
      return (kind == "WHILE" ? "while(" : "for(") + head + "){" + body + "}";
    }
    if (Word("REPEAT")) {
      ++p_;
      std::string out = "repeat{" + Statements({"UNTIL"}) + "}";
      ++p_;
      // The until condition ends at the same tokens that end a plain statement.
      return out + "until(" + Items({";", "END", "ELSE", "UNTIL"}) + ")";
    }
    if (Word("CASE")) return Case();
    if (Word("TRY")) {
      ++p_;
      std::string out = "try{" + Statements({"EXCEPT", "FINALLY"}) + "}";
      out += Word("EXCEPT") ? "except{" : "finally{";
      ++p_;
      out += Statements({"END"}) + "}";
      ++p_;
      return out;
    }
    if (Word("EXIT") || Word("BREAK") || Word("CONTINUE")) {
      std::string out = t_[p_++].text;
      for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return out + " ";
    }
    return Items({";", "END", "ELSE", "UNTIL", "EXCEPT", "FINALLY"});
  }

  // Each arm becomes "labels:statement|"; an ELSE arm takes every statement up to END.
  std::string Case() {
    ++p_;
    std::string out = "case(" + Items({"OF"}) + "){";
    ++p_;
    while (p_ < t_.size() && !Word("END")) {
      if (Word("ELSE")) {
        ++p_;
        out += "else:" + Statements({"END"});
        break;
      }
      out += Items({":"}) + ":";
      ++p_;
      out += Statement() + "|";
      if (At(";")) ++p_;
    }
    // Steps past the END of the case.
    ++p_;
    return out + "}";
  }

  // The calls and literals up to a stop token outside brackets.
  std::string Items(std::initializer_list<const char*> stops) {
    std::string out;
    int depth = 0;
    for (; p_ < t_.size(); ++p_) {
      const Token& t = t_[p_];
      // Stops count only outside brackets, so a ':' or ';' inside parentheses or a set does not
      // end the items.
      if (depth == 0) {
        bool stop = false;
        for (const char* s : stops) stop = stop || Is(t, s);
        if (stop) break;
      }
      if (Is(t, "(") || Is(t, "[")) ++depth;
      // Depth never drops below zero, so a stray closing bracket does not hide a later stop.
      if ((Is(t, ")") || Is(t, "]")) && depth > 0) --depth;
      if (t.kind == Kind::kText) out += "'" + t.text + "' ";
      // A word appears only if it is in the shared call set; variables and other words leave no
      // trace, so two sources that differ only in those produce the same outline.
      if (t.kind == Kind::kWord && calls_.count(t.text)) out += "CALL:" + t.text + " ";
    }
    return out;
  }

  std::vector<Token> t_;
  const std::set<std::string>& calls_;
  std::size_t p_ = 0;
};

}  // namespace

// Collects from both sources, so a name called in either one counts as a call in both outlines.
// Types from either source, and the built-ins, are removed last, so a parameter type like
// TSETUPSTEP is not a call even where TSETUPSTEP(2) appears.
std::set<std::string> CallNames(const PascalText& a, const PascalText& b) {
  std::set<std::string> calls, types = kBuiltInTypes;
  CollectCalls(Tokens(a), calls, types);
  CollectCalls(Tokens(b), calls, types);
  for (const std::string& t : types) calls.erase(t);
  return calls;
}

// The result maps each procedure name with a body to its parameter count and body outline.
std::map<std::string, ProcOutline> Outline(const PascalText& source, const std::set<std::string>& calls) {
  return Parser(Tokens(source), calls).Procedures();
}

// A line starting with '[' begins a section, and only one whose upper-cased form starts with
// [CODE] turns collection on. Header lines themselves are left out, lines before the first header
// are dropped, and a last line without a newline still gets one.
std::string CodeSection(const std::string& script) {
  std::string out;
  bool inCode = false;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line[0] == '[') {
      std::string upper;
      for (char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      inCode = upper.rfind("[CODE]", 0) == 0;
      continue;
    }
    if (inCode) out += line + "\n";
  }
  return out;
}

}  // namespace tavrix::test
