// Reads the input file, builds the listing or the failure text, and writes the output file.
#include "disasm/decompile.h"

#include <fstream>
#include <sstream>

#include "disasm/container.h"
#include "disasm/listing.h"
#include "disasm/pascal_source.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

namespace {

// The partial text a writer produced before failing follows the reason after a blank line.
std::string FailureText(const std::string& reason, const std::string& partial) {
  std::string out = std::string(kFailureLine) + "\n; reason: " + reason + "\n";
  if (!partial.empty()) out += "\n" + partial;
  return out;
}

bool ReadInput(const std::string& path, std::string& bytes, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(reason, "cannot open " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail(reason, "cannot read " + path);
  // The size is checked before the buffer is resized, so an oversized file never causes the
  // allocation.
  if (static_cast<std::uint64_t>(size) > kLargestInput)
    return Fail(reason, "input is too large (" + std::to_string(size) + " bytes)");
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in.read(bytes.data(), size)) return Fail(reason, "cannot read " + path);
  return true;
}

}  // namespace

std::string Decompile(std::string bytes, bool& complete, DecompileMode mode, unsigned codePage) {
  // Set first so that every early return reports an incomplete result.
  complete = false;
  Container c;
  std::string reason;
  if (!ReadContainer(std::move(bytes), c, reason)) return FailureText(reason, "");
  std::string text;
  PascalOptions options;
  options.codePage = codePage;
  // Any mode other than kListing goes to the Pascal writer, which adds the listing only for
  // kPascalWithListing.
  const bool ok = mode == DecompileMode::kListing
                      ? WriteListing(c, text, reason)
                      : WritePascal(c, options, mode == DecompileMode::kPascalWithListing,
                                    text, reason);
  if (!ok) return FailureText(reason, text);
  complete = true;
  return text;
}

DecompileResult DecompileFile(const std::string& inPath, const std::string& outPath,
                              DecompileMode mode, unsigned codePage) {
  std::string bytes, reason, text;
  bool complete = false;
  // A read failure still produces an output file holding the failure text, so callers always get a
  // written file unless writing itself fails.
  if (ReadInput(inPath, bytes, reason)) text = Decompile(std::move(bytes), complete, mode, codePage);
  else text = FailureText(reason, "");
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
    return DecompileResult::kNotWritten;
  // kFailed means the file was written but holds failure text rather than a full result.
  return complete ? DecompileResult::kListed : DecompileResult::kFailed;
}

}  // namespace tavrix::disasm
