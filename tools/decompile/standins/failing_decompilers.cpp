// Decompiler libraries that misbehave on purpose, one behaviour per build (FAILURE_KIND), so
// that the program's handling of a crash, a hang, a silent failure and a missing export can be
// tested with real libraries.
#include <csignal>
#include <thread>

#define EXPORTED extern "C" __attribute__((visibility("default")))

#if FAILURE_KIND == 1  // crashes
EXPORTED int DecompileScript(const char*, const char*) {
  // Dies by the signal even where a crash handler (an address checker's) is installed.
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  return 0;
}
#elif FAILURE_KIND == 2  // never returns
EXPORTED int DecompileScript(const char*, const char*) {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
#elif FAILURE_KIND == 3  // returns without writing anything
EXPORTED int DecompileScript(const char*, const char*) { return 0; }
#else  // exports something else
EXPORTED int SomethingElse() { return 0; }
#endif
