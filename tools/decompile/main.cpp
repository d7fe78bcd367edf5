// tavrix-decompile: loads a decompiler library and calls its DecompileScript once, so that the
// program can run decompilation in a child process with a time limit: a library that crashes
// or hangs takes only this process down.
//   tavrix-decompile [--listing|--pascal] [--code-page N] <library> <compiled code file> <output file>
// Without a switch the library's DecompileScript writes its default text (the rebuilt source
// with each procedure's listing beneath it); --listing asks for the listing alone, --pascal
// for the source alone, through DecompileScriptAs. --code-page reads the source's 8-bit
// literals in that Windows code page, through DecompileScriptInCodePage; a library without it
// decompiles as if the switch were not given. Exit codes: 0 the call returned and the output
// file exists; 2 usage; 3 the library cannot be loaded; 4 it has no DecompileScript; 5 the
// call returned without writing the output file.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Exit { kDone = 0, kUsage = 2, kNoLibrary = 3, kNoExport = 4, kNoOutput = 5 };

using DecompileScriptFn = int (*)(const char*, const char*);
using DecompileScriptAsFn = int (*)(const char*, const char*, int);
using DecompileScriptInCodePageFn = int (*)(const char*, const char*, int, unsigned);

constexpr int kDefaultMode = -1;   // the library's DecompileScript
constexpr int kBothMode = 2;       // source with the listing beneath, as DecompileScript writes it

bool Exists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A code page is a plain decimal number of at most five digits.
bool ParseCodePage(const char* text, unsigned& codePage) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 5 || std::strspn(text, "0123456789") != length) return false;
  codePage = static_cast<unsigned>(std::strtoul(text, nullptr, 10));
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tavrix-decompile [--listing|--pascal] [--code-page N] <library> <compiled code> "
               "<output>\n");
  return kUsage;
}

// Calls the export the switches ask for; kNoExport when the library has none that fits.
int Call(void* handle, const char* library, int mode, unsigned codePage, const char* input, const char* output) {
  if (codePage != 0) {
    if (auto inPage = reinterpret_cast<DecompileScriptInCodePageFn>(::dlsym(handle, "DecompileScriptInCodePage"))) {
      inPage(input, output, mode == kDefaultMode ? kBothMode : mode, codePage);
      return kDone;
    }
  }
  if (mode != kDefaultMode) {
    auto as = reinterpret_cast<DecompileScriptAsFn>(::dlsym(handle, "DecompileScriptAs"));
    if (as == nullptr) {
      std::fprintf(stderr, "tavrix-decompile: no DecompileScriptAs in %s\n", library);
      return kNoExport;
    }
    as(input, output, mode);
    return kDone;
  }
  auto fn = reinterpret_cast<DecompileScriptFn>(::dlsym(handle, "DecompileScript"));
  if (fn == nullptr) {
    std::fprintf(stderr, "tavrix-decompile: no DecompileScript in %s\n", library);
    return kNoExport;
  }
  fn(input, output);  // its result is not part of the contract: the output file is
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  int mode = kDefaultMode;
  unsigned codePage = 0;
  int at = 1;
  while (at < argc && std::strncmp(argv[at], "--", 2) == 0) {
    if (std::strcmp(argv[at], "--listing") == 0) {
      mode = 0;
    } else if (std::strcmp(argv[at], "--pascal") == 0) {
      mode = 1;
    } else if (std::strcmp(argv[at], "--code-page") == 0 && at + 1 < argc && ParseCodePage(argv[at + 1], codePage)) {
      ++at;
    } else {
      return Usage();
    }
    ++at;
  }
  if (argc - at != 3) return Usage();
  const char* library = argv[at];
  const char* input = argv[at + 1];
  const char* output = argv[at + 2];
  // A stale output from an earlier run must not pass for this run's result.
  std::remove(output);
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "tavrix-decompile: %s\n", ::dlerror());
    return kNoLibrary;
  }
  const int called = Call(handle, library, mode, codePage, input, output);
  ::dlclose(handle);
  if (called != kDone) return called;
  return Exists(output) ? kDone : kNoOutput;
}
