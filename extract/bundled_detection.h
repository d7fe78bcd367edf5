// Bundled-installer detection: extract the candidate files into the work folder's test
// folder and mark the rows whose file is an installer of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contents/file_list.h"
#include "extract/detection_run.h"

namespace tavrix {

// Rows whose bundled state is still a candidate ("-"), and their byte total (the space the
// test extraction needs).
std::vector<std::size_t> BundledCandidates(const FileList& list);
std::uint64_t CandidateBytes(const FileList& list, const std::vector<std::size_t>& candidates);

// Whether the volume holding the work folder can take the candidates (freeBytes: what the
// platform reports; when it cannot say, the detection goes ahead).
bool EnoughFreeSpace(std::optional<std::uint64_t> freeBytes, std::uint64_t needed);

// Work-folder items of the detection.
std::string BundledTestFolder(const std::string& workFolder);  // <W>BundledTest/
std::string BundledListFile(const std::string& workFolder);    // <W>BndList.txt

// " -b " when the password box is enabled, else " ".
std::string BatchSwitch(bool passwordEnabled);


// The list file's text: one candidate path per line, CR LF ends, in the unpacker's code page.
std::string BundledListText(const FileList& list, const std::vector<std::size_t>& candidates);

// Output probes of the per-file runs.
bool WrongPassword(std::string_view output);
bool PasswordNeeded(std::string_view output);

struct BundledInputs {
  std::string unpacker;
  std::string installer;
  std::string workFolder;
  bool withEmbedded = false;
  bool hasEncryptedFiles = false;  // one run per candidate with the password
  bool passwordEnabled = false;
  std::string password;
};

// The window's side of the detection: messages and file work it alone may do.
struct BundledHooks {
  DetectionHooks detection;
  // Writes the list file; false when it cannot be written.
  std::function<bool(const std::string& path, const std::string& text)> writeFile;
  // Whether a file is an installer (the cheap identification).
  std::function<bool(const std::string& path)> isInstaller;
  // The first "no password" answer: tell the user a password is needed.
  std::function<void()> passwordNeeded;
};

struct BundledResult {
  bool ok = false;          // the detection ran to its end: report the count
  bool stopped = false;
  bool wrongPassword = false;  // show the wrong-password message with the Log button
  std::size_t found = 0;
};

// The whole detection after the common frame: clears the test folder, runs the unpacker,
// marks the candidates and clears the test folder again. Names from the installer only ever
// land below the test folder; links found there are not followed.
BundledResult DetectBundled(FileList& list, const BundledInputs& inputs, const RunCommand& run,
                            const BundledHooks& hooks);

// Message key of the result: one installer, or any other count.
std::string_view BundledCountMessage(std::size_t found);

}  // namespace tavrix
