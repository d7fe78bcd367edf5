/*
 * Turns the unpacker's text output and the script's first line into three results: a SetupDetails
 * record, updates to the main window's DetailsWindowState, and the six properties lines. All three
 * pull values out by label with ValueAfter and case-insensitive searches. The version text comes
 * from the script's first line when that line carries the ";innosetupversion=" mark.
 * ApplySetupDetails overwrites the password row and encryption flags it touches, so calling it for
 * a new installer replaces the previous installer's state, and ApplyMissingInstaller clears them
 * when there is no installer.
 */
#include "contents/setup_details.h"


#include "contents/details_text.h"
#include "contents/format_size.h"
#include "core/ascii_text.h"
#include "core/decimal_number.h"
#include <cstdint>

namespace tavrix {

namespace {


constexpr std::string_view kVersionLineMark = ";innosetupversion=";
constexpr std::string_view kEncryptedMark = "file(s) are encrypted";


// The script's version line, when its first line is one.
std::optional<std::string> ScriptVersionLine(const ScriptLines& script) {
  // Only the first script line is checked; the mark may stand anywhere in it, in any letter case.
  if (script.empty() || !ContainsNoCase(script.front(), kVersionLineMark)) return std::nullopt;
  return script.front();
}

// A plain decimal count that fits a signed 64-bit number.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  return ParseDecimal(text, std::uint64_t(INT64_MAX));
}

// The leading count of a value such as "1234 byte(s)" or "3456789 ; Disk slices: 2".
std::optional<std::uint64_t> LeadingCount(std::string_view value) {
  // Example: "3456789 ; Disk slices: 2" keeps "3456789"; a value that starts with no digit hands
  // an empty string to ParseCount.
  std::size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
  return ParseCount(value.substr(0, digits));
}

std::string BeforeSemicolon(const std::string& value) {
  // With no semicolon, find gives npos and the whole value is kept before control characters are
  // trimmed.
  return std::string(TrimControl(std::string_view(value).substr(0, value.find(';'))));
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}



// Leaves masked and toggleShowsShowText as they were; only visibility, enabling and the text are
// reset.
void HidePasswordRow(PasswordRowState& row) {
  row.visible = false;
  row.enabled = false;
  row.text = "-not encrypted-";
}

void ShowPasswordRow(PasswordRowState& row) {
  row.visible = true;
  row.enabled = true;
  // An encrypted installer gets an empty, masked field whose toggle offers to show the text.
  row.masked = true;
  row.text.clear();
  row.toggleShowsShowText = true;
}

// Removes the mark that the custom-message conversion appends to the version line.
std::string WithoutConversionMark(std::string version) {
  // Trimming afterwards drops the spaces that separated the mark from the version.
  return RightTrimmed(ReplaceFirst(version, "(CM section converted)", "", false));
}

}  // namespace

void ApplyMissingInstaller(DetailsWindowState& state) {
  HidePasswordRow(state.passwordRow);
  state.codeSectionEnabled = false;
  state.detectEncryptedEnabled = false;
  state.hasEncryptedFiles = false;
}

SetupDetails ParseSetupDetails(std::string_view output, const ScriptLines& script) {
  SetupDetails details;
  details.compilerVersion = ValueAfter("version detected:", output);
  if (auto line = ScriptVersionLine(script)) details.scriptVersion = FromFirstDigit(*line);
  details.unicodeBuild = ContainsNoCase(details.scriptVersion, "(unicode)");
  details.customBuild = output.find("(Custom)") != std::string_view::npos;
  details.compression = ValueAfter("compression used:", output);
  details.files = BeforeSemicolon(ValueAfter("files:", output));
  // Bytes is parsed only when the label exists, so it stays empty rather than holding a parse of
  // absent text.
  if (ContainsNoCase(output, "bytes:")) details.bytes = LeadingCount(ValueAfter("bytes:", output));
  details.diskSlices = ValueAfter("disk slices:", output);
  for (const auto& line : SplitLines(output)) {
    // Only the first line with the mark counts; the number is what remains after the mark is
    // removed and the line is trimmed.
    if (ContainsNoCase(line, kEncryptedMark)) {
      details.encryptedFiles = std::string(TrimControl(ReplaceFirst(line, kEncryptedMark, "", true)));
      break;
    }
  }
  details.hasCompiledScript = ContainsNoCase(output, "compiled pascal script");
  if (ContainsNoCase(output, "compiled pascal script:"))
    details.compiledScriptBytes = LeadingCount(ValueAfter("compiled pascal script:", output));
  // This is a case-sensitive search for the bare word, unlike the case-insensitive mark search
  // above, so any line containing "encrypted" sets it.
  details.hasEncryption = output.find("encrypted") != std::string_view::npos;
  return details;
}

void ApplySetupDetails(std::string_view output, const ScriptLines& script,
                       const LanguageTexts& texts, DetailsWindowState& state) {
  // When the library is missing, codeSectionEnabled keeps whatever it held before.
  if (!state.decompilerMissing)
    state.codeSectionEnabled = ContainsNoCase(output, "compiled pascal script");

  // Both branches set all three fields, so a previous installer's encryption state never lingers.
  if (output.find("encrypted") != std::string_view::npos) {
    ShowPasswordRow(state.passwordRow);
    state.detectEncryptedEnabled = true;
    state.hasEncryptedFiles = true;
  } else {
    HidePasswordRow(state.passwordRow);
    state.detectEncryptedEnabled = false;
    state.hasEncryptedFiles = false;
  }

  state.versionPanelText = "IS: -";
  if (auto line = ScriptVersionLine(script)) {
    std::string version = FromFirstDigit(*line);
    // Example: a version ending in "(unicode)" ends in "u" here, and a Custom build then becomes
    // "... u/c" once trailing spaces are trimmed.
    version = ReplaceFirst(version, "(unicode)", "u", true);
    // Trimmed before "/c" too, so a removed mark leaves no blank in front of it.
    version = WithoutConversionMark(version);
    if (output.find("(Custom)") != std::string_view::npos) version += "/c";
    state.versionPanelText = "IS: " + RightTrimmed(version);
  }
  state.versionPanelHint = texts.Get("MainSbt21") + " " + ValueAfter("compression used:", output);

  if (state.hasEncryptedFiles) {
    // The indent depends on whether the encryption panel is shown after panel 6.
    state.versionPanelIndent = 7;
    state.encryptionPanelShown = true;
    for (const auto& line : SplitLines(output)) {
      if (!ContainsNoCase(line, kEncryptedMark)) continue;
      std::string count(TrimControl(ReplaceFirst(line, kEncryptedMark, "", true)));
      state.encryptionPanelHint = texts.Get("MainSbt22") + " " + count;
      break;
    }
  } else {
    state.versionPanelIndent = 5;
    state.encryptionPanelShown = false;
    state.encryptionPanelHint.clear();
  }
}

PropertiesDetails PropertiesDetailsFromOutput(std::string_view output, const ScriptLines& script,
                                              const LanguageTexts& texts, char decimalSeparator) {
  PropertiesDetails details;
  auto& line = details.lines;
  std::vector<std::string> lines = SplitLines(output);
  std::string text = JoinLines(lines);

  // The compression is read before the text is rewritten below.
  line[1] = texts.Get("PropertiesLbl2") + " " + ValueAfter("compression used:", text);

  // The files line carries the byte and slice counts; give each a line of its own.
  text = ReplaceFirst(text, "; Bytes:", "\r\nSize:", true);
  text = ReplaceFirst(text, "; Disk slices:", "\r\nDisk slices:", true);
  lines = SplitLines(text);

  line[0] = texts.Get("PropertiesLbl1") + " " + ValueAfter("version detected:", text);
  // The script's version replaces the detected one only when the output has the label, and "
  // (Custom)" is added only if the line does not already carry it.
  if (auto versionLine = ScriptVersionLine(script); versionLine && ContainsNoCase(text, "version detected:")) {
    line[0] = texts.Get("PropertiesLbl1") + " " + WithoutConversionMark(FromFirstDigit(*versionLine));
    if (text.find("(Custom)") != std::string::npos && line[0].find("(Custom)") == std::string::npos)
      line[0] += " (Custom)";
  }
  line[2] = texts.Get("PropertiesLbl3") + " " + ValueAfter("files:", text);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (ContainsNoCase(lines[i], "compiled pascal script:")) {
      lines[i] = UpToLastDigit(lines[i]);
    } else if (ContainsNoCase(lines[i], kEncryptedMark)) {
      lines[i] = "Encrypted: " + UpToLastDigit(lines[i]);
      // Swapping moves the encrypted line one place up, in front of the line it followed.
      if (i > 0) std::swap(lines[i], lines[i - 1]);
    }
  }
  text = JoinLines(lines);
  line[3] = texts.Get("PropertiesLbl4") + " " + ValueAfter("encrypted:", text);

  for (auto& current : lines) {
    if (ContainsNoCase(current, "size:")) {
      // Skipping 5 characters drops "Size:" from the start of the line. Example: "Size: 1234"
      // yields 1234, shown as the count, the PropertiesLbl7 text, and the size in mixed units.
      std::string rest(TrimControl(std::string_view(current).substr(std::min<std::size_t>(5, current.size()))));
      if (auto n = ParseCount(rest))
        current = "Size: " + rest + " " + texts.Get("PropertiesLbl7") + " / " + FormatSize(*n, SizeUnit::Mixed, decimalSeparator);
      else
        current = rest;
    }
    if (ContainsNoCase(current, "compiled pascal script:")) {
      // Skipping 23 characters drops "Compiled Pascal script:", which is that long.
      std::string rest(TrimControl(std::string_view(current).substr(std::min<std::size_t>(23, current.size()))));
      if (auto n = ParseCount(rest))
        current = "Compiled Pascal script: " + FormatSize(*n, SizeUnit::Mixed, decimalSeparator);
      else
        current = rest;
    }
  }
  text = JoinLines(lines);
  line[4] = texts.Get("PropertiesLbl5") + " " + ValueAfter("size:", text);
  line[5] = texts.Get("PropertiesLbl6") + " " + ValueAfter("compiled pascal script:", text);
  return details;
}

}  // namespace tavrix
