// tavrix-pack: writes the project's installer packages.
//   tavrix-pack <description> <output> [--add <path inside>=<file>]... [--compiled-code <file>]
//   tavrix-pack --generate <output> [--files N] [--folders N] [--size BYTES] [--slices N] [--no-exe] [--dest-names]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packer/description.h"
#include "packer/generator.h"

using namespace tavrix;

namespace {

// Prints both forms to stderr; the returned 2 becomes main's exit status for every malformed
// argument list.
int Usage() {
  std::fprintf(stderr,
               "usage: tavrix-pack <description> <output> [--add <path inside>=<file>]..."
               " [--compiled-code <file>]\n"
               "       tavrix-pack --generate <output> [--files N] [--folders N] [--size BYTES]"
               " [--slices N] [--no-exe] [--dest-names]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Both modes need two arguments first: the description or --generate, then the output path.
  if (args.size() < 2) return Usage();
  package::WriteSpec plan;
  std::string output, error;
  // Exceptions from stoull below or from building the plan are reported here with exit status 1.
  try {
    if (args[0] == "--generate") {
      packer::GenerateOptions options;
      output = args[1];
      for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-exe") {
          options.exe = false;
          continue;
        }
        if (a == "--dest-names") {
          options.destNames = true;
          continue;
        }
        // Every remaining option takes a value. An unknown name is rejected only after its value
        // parses, so "--bogus 5" reads 5 and then prints usage.
        if (i + 1 >= args.size()) return Usage();
        const unsigned long long v = std::stoull(args[++i]);
        if (a == "--files") options.files = static_cast<std::uint32_t>(v);
        else if (a == "--folders") options.folders = static_cast<std::uint32_t>(v);
        else if (a == "--size") options.averageSize = v;
        else if (a == "--slices") options.slices = static_cast<std::uint32_t>(v);
        else return Usage();
      }
      plan = packer::GenerateSpec(options);
    } else {
      output = args[1];
      std::vector<std::pair<std::string, std::string>> extra;
      std::string compiledCode;  // a file built elsewhere, e.g. assembled at build time
      for (std::size_t i = 2; i < args.size(); ++i) {
        // A trailing --compiled-code with no file falls through to the --add test and ends in
        // usage.
        if (args[i] == "--compiled-code" && i + 1 < args.size()) {
          compiledCode = args[++i];
          continue;
        }
        if (args[i] != "--add" || i + 1 >= args.size()) return Usage();
        const std::string& value = args[++i];
        const auto at = value.find('=');
        if (at == std::string::npos) return Usage();
        // The value splits at the first '=': "a=b=c" gives path inside "a" and file "b=c".
        extra.emplace_back(value.substr(0, at), value.substr(at + 1));
      }
      if (!packer::BuildSpec(args[0], extra, plan, error)) {
        std::fprintf(stderr, "tavrix-pack: %s\n", error.c_str());
        return 1;
      }
      // This is read after BuildSpec, so it replaces whatever compiledCode the plan held.
      if (!compiledCode.empty()) {
        std::ifstream code(compiledCode, std::ios::binary);
        std::ostringstream bytes;
        // An empty file also lands here, since inserting no characters sets failbit.
        if (!code || !(bytes << code.rdbuf())) {
          std::fprintf(stderr, "tavrix-pack: cannot read %s\n", compiledCode.c_str());
          return 1;
        }
        plan.compiledCode = bytes.str();
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavrix-pack: %s\n", e.what());
    return 1;
  }
  // Both modes share this write step; failure exits with 1, success with 0.
  if (!package::WritePackage(plan, output, error)) {
    std::fprintf(stderr, "tavrix-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
