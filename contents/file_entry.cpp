/*
 * Maps the entry's state enums to the listing's words and converts file dates between text and the
 * packed number. Parse and Format walk the same 16-character shape, so a parsed stamp formats back
 * to its text.
 */
#include "contents/file_entry.h"

namespace tavrix {

std::string_view EncryptionText(EncryptionState state) {
  switch (state) {
    case EncryptionState::Untested: return "-";
    case EncryptionState::Testing: return "pro";
    case EncryptionState::Encrypted: return "encrypted";
    case EncryptionState::NotEncrypted: return "no";
  }
  // A value outside the enum falls back to "-" here and to "no" for the bundled state.
  return "-";
}

std::string_view BundledText(BundledState state) {
  switch (state) {
    case BundledState::Candidate: return "-";
    case BundledState::No: return "no";
    case BundledState::Bundled: return "bundled";
  }
  return "no";
}

bool ParseFileStamp(std::string_view text, FileStamp& stamp) {
  static constexpr std::string_view shape = "dddd.dd.dd dd:dd";
  if (text.size() != shape.size()) return false;
  FileStamp value = 0;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = text[i];
    if (shape[i] == 'd') {
      if (c < '0' || c > '9') return false;
      // Each digit is appended in turn: "1234.56.78 90:12" becomes 123456789012.
      value = value * 10 + static_cast<FileStamp>(c - '0');
    } else if (c != shape[i]) {
      return false;
    }
  }
  stamp = value;
  return true;
}

std::string FormatFileStamp(FileStamp stamp) {
  std::string text = "0000.00.00 00:00";
  // Digits are filled from the right, taken from the stamp's low end; a stamp with more than
  // twelve digits loses its high ones.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '.' || text[i] == ' ' || text[i] == ':') continue;
    text[i] = static_cast<char>('0' + stamp % 10);
    stamp /= 10;
  }
  return text;
}

}  // namespace tavrix
