/*
 * Builds the entry list a run shows from a parsed package: its stored files first, then texts made
 * here, which are the reconstructed script and, on request, the compiled code and language files.
 * It also turns the header's version text into a number for comparisons.
 */
#include "innounp/catalogue.h"

#include <vector>

namespace tavrix::innounp {

std::string HeaderVersion(const std::string& headerText) {
  const std::string signature = package::kSignature;
  // The version is the text between the signature's end and the first ')' after it; text with no
  // signature or no ')' gives an empty string.
  if (headerText.compare(0, signature.size(), signature) != 0) return {};
  const auto close = headerText.find(')', signature.size());
  if (close == std::string::npos) return {};
  return headerText.substr(signature.size(), close - signature.size());
}

std::optional<int> VersionNumber(const std::string& version) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::size_t i = 0;
  while (count < 3) {
    // Each part must start with a digit. The inner loop stops once a part reaches 1000, so a part
    // of five or more digits reaches the '.' check and fails instead of overflowing.
    if (i >= version.size() || version[i] < '0' || version[i] > '9') return std::nullopt;
    int v = 0;
    while (i < version.size() && version[i] >= '0' && version[i] <= '9' && v < 1000)
      v = v * 10 + (version[i++] - '0');
    parts[count++] = v;
    if (i == version.size()) break;
    if (version[i++] != '.') return std::nullopt;
  }
  // Exactly three parts, with the second at most 9 and the third at most 99: 5.5.0 gives 5*1000 +
  // 5*100 + 0 = 5500, and 6.3.10 gives 6310. "5.5." fails because the third part starts past the
  // end.
  if (count != 3 || i != version.size() || parts[1] > 9 || parts[2] > 99) return std::nullopt;
  return parts[0] * 1000 + parts[1] * 100 + parts[2];
}

std::string ScriptText(const package::Package& p) {
  std::string text = ";InnoSetupVersion=" + HeaderVersion(p.headerText);
  if (p.unicode) text += " (Unicode)";
  return text + "\r\n\r\n" + p.script;
}

std::vector<Item> Catalogue(const package::Package& p, bool embedded, bool allCopies) {
  std::vector<Item> items;
  items.reserve(p.entries.size() + 2 + (embedded ? p.languages.size() : 0));
  // `seen` marks data records already listed, so without allCopies each data record appears once,
  // under its first entry's path. The numbers still count every entry, so a shown entry keeps its
  // number from the full list.
  std::vector<bool> seen(p.data.size(), false);
  std::uint32_t number = 0;
  for (const auto& e : p.entries) {
    ++number;
    if (!allCopies && seen[e.data]) continue;
    seen[e.data] = true;
    const auto& d = p.data[e.data];
    items.push_back({number, e.path, d.size, e.date, e.data, {}, d.encrypted});
  }
  auto addText = [&](std::string path, std::string bytes) {
    const std::uint64_t size = bytes.size();
    // Texts made here are numbered after all entries, carry the package date and no data index,
    // and hold their content in `bytes`.
    items.push_back({++number, std::move(path), size, p.date, std::nullopt, std::move(bytes), false});
  };
  addText("install_script.iss", ScriptText(p));
  if (embedded) {
    // CompiledCode.bin is listed only when the package has compiled code.
    if (!p.compiledCode.empty()) addText("embedded\\CompiledCode.bin", p.compiledCode);
    for (const auto& l : p.languages) addText("embedded\\" + l.name + ".isl", l.isl);
  }
  return items;
}

}  // namespace tavrix::innounp
