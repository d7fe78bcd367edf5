#include "script/code_decompile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/whole_file.h"
#include "platform/child_process.h"

namespace tavrix {

namespace {

// How often the wait looks at the stop flag and the clock: well inside the 100 ms in which
// a Stop must take effect.
constexpr int kCheckMs = 40;

// The helper's exit codes (tools/decompile).
constexpr int kExitDone = 0;
constexpr int kExitNoLibrary = 3;
constexpr int kExitNoExport = 4;
constexpr int kExitNoOutput = 5;
constexpr int kSignalBase = 128;

bool StartsWithErrorLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  // Only the first line is searched; with no newline, substr(0, npos) takes the whole text.
  return text.substr(0, end).find(kDecompileErrorLine) != std::string::npos;
}

std::string ErrorListing(const std::string& reason) {
  return std::string(kDecompileErrorLine) + "\n; reason: " + reason + "\n";
}

std::string CrashReason(int exitCode) {
  // Example: exit code 139 reports signal 11; exactly 128 counts as an abnormal exit, not a
  // signal.
  if (exitCode > kSignalBase) {
    const int signal = exitCode - kSignalBase;
    return "the decompiler crashed (signal " + std::to_string(signal) + ")";
  }
  return "the decompiler ended abnormally (exit code " + std::to_string(exitCode) + ")";
}

std::string DurationText(int milliseconds) {
  // Whole seconds print as seconds, so 30000 gives "30 s", while 2500 gives "2500 ms".
  if (milliseconds % 1000 == 0) return std::to_string(milliseconds / 1000) + " s";
  return std::to_string(milliseconds) + " ms";
}

// What the helper's exit code means, with the listing file read for a completed call.
DecompileResult Interpret(int exitCode, const std::string& listingFile) {
  DecompileResult result;
  result.exitCode = exitCode;
  const std::string library = kDecompilerLibraryName;
  switch (exitCode) {
    case kExitDone: {
      std::optional<std::string> listing = ReadWholeFile(listingFile);
      if (!listing) {
        result.status = DecompileStatus::NoOutput;
        result.text = ErrorListing("the decompiler's listing cannot be read");
      } else {
        result.text = std::move(*listing);
        // A normal exit can still carry the library's own error listing, which is recognised by
        // its first line.
        result.status = StartsWithErrorLine(result.text) ? DecompileStatus::LibraryFailed : DecompileStatus::Listing;
      }
      return result;
    }
    case kExitNoLibrary:
      result.status = DecompileStatus::NoLibrary;
      result.message = "Unable to load '" + library + "'.";
      return result;
    case kExitNoExport:
      result.status = DecompileStatus::NoExport;
      result.message = "Unable to locate procedure in '" + library + "'.";
      return result;
    case kExitNoOutput:
      result.status = DecompileStatus::NoOutput;
      result.text = ErrorListing("the decompiler wrote no listing");
      return result;
    default:
      result.status = DecompileStatus::Crashed;
      result.text = ErrorListing(CrashReason(exitCode));
      return result;
  }
}

}  // namespace

DecompileResult DecompileFile(const DecompileSetup& setup, const std::string& compiledCode,
                              const std::string& listingFile, EventPort& events) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A listing left by an earlier run must never pass for this run's.
  fs::remove(listingFile, error);

  DecompileResult result;
  const std::string helper = setup.programFolder + kDecompilerHelperName;
  std::vector<std::string> argv = {helper};
  // The option goes to the helper only for a non-zero code page.
  if (setup.codePage != 0) {
    argv.push_back("--code-page");
    argv.push_back(std::to_string(setup.codePage));
  }
  argv.insert(argv.end(), {setup.programFolder + kDecompilerLibraryName, compiledCode, listingFile});
  platform::ChildProcess child;
  if (!child.Start(argv)) {
    result.status = DecompileStatus::NoHelper;
    result.message = std::string("Unable to run '") + kDecompilerHelperName + "'.";
    return result;
  }

  // The helper prints only a line on failure; the pipe is drained so it never blocks.
  std::unique_ptr<EventPort::Watch> reading;
  // Reads until nothing more is available, then drops its own watch once output has ended, so a
  // closed pipe stops waking the loop.
  reading = events.WatchReadable(child.ReadHandle(), [&child, &reading] {
    char sink[4096];
    while (child.Read(sink, sizeof sink) > 0) {
    }
    if (child.OutputEnded()) reading.reset();
  });
  // The empty periodic callback makes WaitForEvents return at least every kCheckMs, so the flag
  // and the clock are checked again even while the child is silent.
  const auto ticking = events.Every(kCheckMs, [] {});
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::milliseconds(setup.timeLimitMs);

  bool stopped = false;
  bool timedOut = false;
  // The stop flag is checked before the clock, so a stop that meets the time limit is reported as
  // Stopped.
  while (child.IsRunning()) {
    if (setup.stopFlag && *setup.stopFlag) {
      stopped = true;
      break;
    }
    if (std::chrono::steady_clock::now() - start >= limit) {
      timedOut = true;
      break;
    }
    events.WaitForEvents();
  }
  if (stopped || timedOut) child.Terminate();
  // The watch is released here while child is still alive, because its callback refers to child
  // and to reading.
  reading.reset();

  if (stopped) {
    result.status = DecompileStatus::Stopped;
  } else if (timedOut) {
    result.status = DecompileStatus::TimedOut;
    result.exitCode = child.ExitCode();
    result.text = ErrorListing("the decompiler did not finish within " + DurationText(setup.timeLimitMs) +
                               " and was stopped");
  } else {
    result = Interpret(child.ExitCode(), listingFile);
  }
  // This removes a partial listing left by a stopped, timed-out or crashed helper, and the error
  // listing of the LibraryFailed case.
  if (!result.ListingWritten()) fs::remove(listingFile, error);
  return result;
}

}  // namespace tavrix
