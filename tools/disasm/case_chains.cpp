// Case statements from if/else-if chains of the rebuilt lines.
#include "disasm/case_chains.h"

#include <cctype>

namespace tavrix::disasm {

namespace {

struct Branch {
  std::string label;  // empty: the else branch
  std::size_t first = 0, last = 0;  // body lines [first, last)
};

bool IsConstant(const std::string& text) {
  if (text.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return c == '\'' || c == '[' || c == '#' || c == '-' || std::isdigit(c);
}

// "if <label> = <selector> then" after `lead`: the label and the selector.
bool Condition(const std::string& line, const std::string& lead, std::string& label,
               std::string& selector) {
  const std::string tail = " then";
  if (!line.starts_with(lead) || !line.ends_with(tail) || line.size() < lead.size() + tail.size())
    return false;
  const std::string cond = line.substr(lead.size(), line.size() - lead.size() - tail.size());
  const std::size_t eq = cond.rfind(" = ");
  if (eq == std::string::npos) return false;
  label = cond.substr(0, eq);
  selector = cond.substr(eq + 3);
  return IsConstant(label) && !selector.empty() && !IsConstant(selector);
}

// The chain starting at `at`, or false.
bool Chain(const std::vector<std::string>& lines, std::size_t at, std::vector<Branch>& out,
           std::string& selector, std::size_t& end) {
  const std::size_t spaces = lines[at].find_first_not_of(' ');
  if (spaces == std::string::npos) return false;
  const std::string pad(spaces, ' ');
  Branch b;
  if (!Condition(lines[at], pad + "if ", b.label, selector)) return false;
  std::size_t i = at + 1;
  for (;;) {
    if (i >= lines.size() || lines[i] != pad + "begin") return false;
    b.first = ++i;
    // The body is indented deeper; the first line back at the chain's own level closes it.
    while (i < lines.size() && lines[i].find_first_not_of(' ') != spaces) ++i;
    if (i >= lines.size()) return false;
    b.last = i;
    out.push_back(b);
    const std::string& closing = lines[i];
    if (closing == pad + "end;") break;
    std::string label, other;
    if (Condition(closing, pad + "end else if ", label, other)) {
      if (other != selector) return false;
      b = Branch{label};
      ++i;
      continue;
    }
    if (closing != pad + "end else" || out.back().label.empty()) return false;
    b = Branch{};
    ++i;
  }
  end = i + 1;
  std::size_t labelled = 0;
  for (const Branch& x : out) labelled += !x.label.empty();
  return labelled >= 2;
}

}  // namespace

namespace {

// Copies lines[from, ...) into `out` with each chain folded; the lines are moved out as they
// are passed, each once for every chain around it, so that a long procedure costs no more
// than its length.
void FoldInto(std::vector<std::string>& lines, std::size_t from, std::vector<std::string>& out) {
  for (std::size_t at = from; at < lines.size();) {
    std::vector<Branch> branches;
    std::string selector;
    std::size_t end = 0;
    if (!Chain(lines, at, branches, selector, end)) {
      out.push_back(std::move(lines[at++]));
      continue;
    }
    const std::string pad(lines[at].find_first_not_of(' '), ' ');
    std::vector<std::string> folded = {pad + "case " + selector + " of"};
    for (const Branch& b : branches) {
      folded.push_back(pad + "  " + (b.label.empty() ? std::string("else") : b.label + ":"));
      folded.push_back(pad + "    begin");
      for (std::size_t k = b.first; k < b.last; ++k) folded.push_back("    " + lines[k]);
      folded.push_back(pad + "    end;");
    }
    folded.push_back(pad + "end;");
    out.push_back(std::move(folded[0]));
    FoldInto(folded, 1, out);  // chains inside the branches
    at = end;
  }
}

}  // namespace

void FoldCaseChains(std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  FoldInto(lines, 0, out);
  lines = std::move(out);
}

}  // namespace tavrix::disasm
