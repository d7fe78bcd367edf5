// tavrix-decompile: loads a decompiler library and calls its DecompileScript once, so that the
// program can run decompilation in a child process with a time limit: a library that crashes
// or hangs takes only this process down.
//   tavrix-decompile [--listing|--pascal] <library> <compiled code file> <output file>
// Without a switch the library's DecompileScript writes its default text (the rebuilt source
// with each procedure's listing beneath it); --listing asks for the listing alone, --pascal
// for the source alone, through DecompileScriptAs. Exit codes: 0 the call returned and the output file exists; 2 usage; 3 the library cannot
// be loaded; 4 it has no DecompileScript; 5 the call returned without writing the output file.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

enum Exit { kDone = 0, kUsage = 2, kNoLibrary = 3, kNoExport = 4, kNoOutput = 5 };

using DecompileScriptFn = int (*)(const char*, const char*);
using DecompileScriptAsFn = int (*)(const char*, const char*, int);

bool Exists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  int mode = -1;  // the library's default
  if (argc == 5 && std::strcmp(argv[1], "--listing") == 0) mode = 0;
  if (argc == 5 && std::strcmp(argv[1], "--pascal") == 0) mode = 1;
  if (mode >= 0) --argc, ++argv;
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: tavrix-decompile [--listing|--pascal] <library> <compiled code> <output>\n");
    return kUsage;
  }
  const char* library = argv[1];
  const char* input = argv[2];
  const char* output = argv[3];
  // A stale output from an earlier run must not pass for this run's result.
  std::remove(output);
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "tavrix-decompile: %s\n", ::dlerror());
    return kNoLibrary;
  }
  if (mode >= 0) {
    auto as = reinterpret_cast<DecompileScriptAsFn>(::dlsym(handle, "DecompileScriptAs"));
    if (as == nullptr) {
      std::fprintf(stderr, "tavrix-decompile: no DecompileScriptAs in %s\n", library);
      ::dlclose(handle);
      return kNoExport;
    }
    as(input, output, mode);
    ::dlclose(handle);
    return Exists(output) ? kDone : kNoOutput;
  }
  auto fn = reinterpret_cast<DecompileScriptFn>(::dlsym(handle, "DecompileScript"));
  if (fn == nullptr) {
    std::fprintf(stderr, "tavrix-decompile: no DecompileScript in %s\n", library);
    ::dlclose(handle);
    return kNoExport;
  }
  fn(input, output);  // its result is not part of the contract: the output file is
  ::dlclose(handle);
  return Exists(output) ? kDone : kNoOutput;
}
