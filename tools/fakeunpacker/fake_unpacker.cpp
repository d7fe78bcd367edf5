// Replays a recorded unpacker output on standard output, in chunks with delays, then
// exits with a chosen code, dies by a chosen signal or waits to be killed. Used by the
// runner's tests.
//
//   fake-unpacker [--chunk N] [--delay-ms D] [--exit C] [--signal S] [--hang] [--pid-file P] RECORDING
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n <= 0) std::exit(3);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t chunk = 1 << 20;
  int delayMs = 0, exitCode = 0, endSignal = 0;
  bool hang = false;
  std::string recording, pidFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--chunk") chunk = std::max<std::size_t>(1, std::strtoul(next().c_str(), nullptr, 10));
    else if (a == "--delay-ms") delayMs = std::atoi(next().c_str());
    else if (a == "--exit") exitCode = std::atoi(next().c_str());
    else if (a == "--signal") endSignal = std::atoi(next().c_str());
    else if (a == "--hang") hang = true;
    else if (a == "--pid-file") pidFile = next();
    else recording = a;
  }
  if (!pidFile.empty()) std::ofstream(pidFile) << getpid() << "\n";
  std::ifstream in(recording, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Can not open or read the specified file: \"%s\"\n", recording.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    WriteAll(text.data() + at, std::min(chunk, text.size() - at));
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  }
  if (endSignal > 0) {
    std::signal(endSignal, SIG_DFL);
    std::raise(endSignal);
  }
  if (hang) std::this_thread::sleep_for(std::chrono::minutes(5));
  return exitCode;
}
