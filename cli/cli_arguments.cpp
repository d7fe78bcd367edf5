/*
 * Turns tavrix-cli's argv into a CliArguments and supplies each command's help text.
 * ParseArguments first takes any leading --ui-language options and the command word by hand.
 * getopt_long then reads the rest against one table of every option. Each option it finds is
 * checked against the list OptionsOf gives for that command. The operand count is checked last.
 * Any usage fault ends the parse with a message in error. UsageText is separate and only maps a
 * command name to its text.
 */
#include "cli/cli_arguments.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "script/literal_code_page.h"

namespace tavrix::cli {

// The command names in help order, ending in nullptr. ParseArguments checks a command word against
// the first ten entries, so a new command needs that count raised as well.
const char* const kCommands[] = {"info", "list", "script", "registry", "ini", "code",
                                 "extract", "test", "components", "search", nullptr};

namespace {

// The ids getopt_long returns. Options with a short form use that character as their id, so -o and
// --output both come back as kOutput. Long-only options count up from 1000, above any character
// value, so they cannot clash with 'q' or 's'.
enum OptionId {
  kHelp = 'h', kVersion = 'V', kOutput = 'o', kJson = 1000, kEmbedded, kNoVerify, kAppOnly, kDestNames,
  kPasswordFile, kLanguage, kFiles, kComponent, kDump, kUiLanguage, kCodePage, kSlashes, kDest,
  kInclude, kExclude, kLanguageOnly, kCollisions, kNoTimes, kDryRun, kQuiet = 'q', kSilent = 's'
};

// Which options each command takes.
std::vector<int> OptionsOf(const std::string& command) {
  // --help, --version and --ui-language are missing from every list because ParseArguments accepts
  // them for any command. A command with no entry here, such as script or an empty command, takes
  // only those three.
  if (command == "info") return {kJson, kNoVerify, kEmbedded};
  if (command == "list") return {kJson, kEmbedded, kSlashes};
  if (command == "components") return {kJson, kLanguage, kSlashes};
  if (command == "registry" || command == "ini") return {kDest};
  if (command == "search") return {kJson};
  if (command == "code") return {kCodePage};
  if (command == "extract")
    return {kOutput, kAppOnly, kFiles, kComponent, kLanguage, kDestNames, kPasswordFile, kDump, kEmbedded, kCodePage,
            kInclude, kExclude, kLanguageOnly, kCollisions, kNoTimes, kDryRun, kQuiet, kSilent};
  if (command == "test") return {kPasswordFile, kQuiet, kSilent};
  return {};
}

// Splits on commas and drops empty parts. For example, "registry,,ini," gives {"registry", "ini"},
// and an empty text gives no parts at all.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

// An empty or unknown command falls through to the program's general text at the end.
std::string UsageText(const std::string& command) {
  if (command == "info")
    return "Usage: tavrix-cli info [--json] [--no-verify] [--embedded] INSTALLER\n"
           "Identifies the installer and prints its setup details, languages, sections and signature.\n";
  if (command == "list")
    return "Usage: tavrix-cli list [--json] [--embedded] [--slashes] INSTALLER\n"
           "Prints the file list: path, name, size, date, encrypted mark. --slashes writes the\n"
           "installer's paths with \"/\".\n";
  if (command == "script") return "Usage: tavrix-cli script INSTALLER\nPrints the reconstructed script.\n";
  if (command == "registry" || command == "ini")
    return "Usage: tavrix-cli " + command + " [--dest DIR] INSTALLER\n" +
           (command == "registry" ? "Prints the [Registry] section as a .reg file.\n" : "Prints the [INI] section's dump.\n") +
           "Folders read as on a default 64-bit Windows: {app} is the script's DefaultDirName,\n"
           "{win} C:\\Windows, {pf} C:\\Program Files (x86), or C:\\Program Files in 64-bit install\n"
           "mode, the user's folders below C:\\Users\\User. --dest DIR places them below DIR as\n"
           "the extraction's dumps do.\n";
  if (command == "code")
    return "Usage: tavrix-cli code [--code-page N] INSTALLER\n"
           "Prints the decompiled [Code] section; 8-bit texts are read in code page N (by default\n"
           "the installer's first language's).\n";
  if (command == "extract")
    return "Usage: tavrix-cli extract [-o|--output DIR] [--app-only] [--files GLOB]...\n"
           "       [--component NAME]... [--language NAME] [--dest-names] [--password-file FILE]\n"
           "       [--dump registry,ini,code] [--code-page N]\n"
           "       [--embedded] [--include PATTERN]... [--exclude PATTERN]... [--language-only]\n"
           "       [--collisions overwrite|rename|rename-all|skip|error] [--no-times] [--dry-run]\n"
           "       [-q|--quiet|-s|--silent] INSTALLER...\n"
           "Extracts the installer's files into DIR (default: the current folder); with several\n"
           "installers, each into DIR/NAME, NAME its file name without the extension.\n"
           "PATTERN is matched without letter case against the path inside the installer\n"
           "({app}/docs/manual.txt; / and \\ alike): * is any text within a folder name, ** any\n"
           "text across folders, ? one character. A pattern without a folder matches the file\n"
           "name, and a pattern that matches a folder takes everything below it. --exclude wins.\n"
           "--language NAME takes that language's files and the language-neutral ones;\n"
           "--language-only only that language's. An unknown language is refused.\n"
           "--collisions: what meets a file that is already there: overwrite it (the default),\n"
           "rename the new copy to NAME$N.EXT (the first free N from 1; rename-all alike), skip it,\n"
           "or error (stop before anything is written). Copies inside one installer each have a\n"
           "name of their own. The files keep the installer's times unless\n"
           "--no-times; --dry-run prints the paths that would be written (below DIR as given) and\n"
           "writes nothing.\n"
           "--quiet: no progress, no notes or warnings, errors only; --silent: errors only, each in\n"
           "one line (without the unpacker's last lines).\n"
           "The folders of the script's [Dirs] section are made as well, empty ones too.\n";
  if (command == "test")
    return "Usage: tavrix-cli test [--password-file FILE] [-q|--quiet|-s|--silent] INSTALLER...\n"
           "Checks every file's checksum and writes nothing. Exit 1 when a file is damaged; the\n"
           "damaged files are named on stderr.\n";
  if (command == "components")
    return "Usage: tavrix-cli components [--json] [--language NAME] [--slashes] INSTALLER\n"
           "Prints the script's types, components and tasks, and the files of each component,\n"
           "with their texts in the installer language NAME (by default its first).\n";
  if (command == "search")
    return "Usage: tavrix-cli search [--json] FOLDER...\n"
           "Looks for installers in the folders and prints their paths, sorted; --json adds each\n"
           "one's version, application and file count. A folder that does not exist is an error\n"
           "(exit 1); the others are searched all the same.\n";
  return "Usage: tavrix-cli COMMAND [OPTIONS] INSTALLER\n"
         "Commands: info, list, script, registry, ini, code, extract, test, components, search\n"
         "`tavrix-cli COMMAND --help` describes a command; --version prints the version.\n"
         "--ui-language SECTION (\"de\", \"ru\") chooses the language of the messages; by default\n"
         "the one the program's settings name.\n"
         "Exit codes: 0 done, 1 the installer or a file failed, 2 usage, 130 stopped.\n"
         "--json output follows one schema, versioned by its \"schema\" member: see tavrix-cli(1)\n"
         "and docs/json-schema.md.\n";
}

// Fields are only set, never reset, so the caller passes a fresh CliArguments. The last value of a
// repeated single-value option wins, while list options such as --files and --include collect
// every value.
bool ParseArguments(int argc, char** argv, CliArguments& a, std::string& error) {
  // Every option flag pointer is nullptr, so getopt_long returns the val column, which is the
  // OptionId. The all-zero last entry ends the table.
  static const option kAll[] = {
      {"help", no_argument, nullptr, kHelp},          {"version", no_argument, nullptr, kVersion},
      {"json", no_argument, nullptr, kJson},          {"embedded", no_argument, nullptr, kEmbedded},
      {"no-verify", no_argument, nullptr, kNoVerify}, {"app-only", no_argument, nullptr, kAppOnly},
      {"dest-names", no_argument, nullptr, kDestNames}, {"output", required_argument, nullptr, kOutput},
      {"password-file", required_argument, nullptr, kPasswordFile},
      {"language", required_argument, nullptr, kLanguage}, {"files", required_argument, nullptr, kFiles},
      {"component", required_argument, nullptr, kComponent}, {"dump", required_argument, nullptr, kDump},
      {"ui-language", required_argument, nullptr, kUiLanguage},
      {"code-page", required_argument, nullptr, kCodePage},
      {"include", required_argument, nullptr, kInclude}, {"exclude", required_argument, nullptr, kExclude},
      {"language-only", no_argument, nullptr, kLanguageOnly},
      {"collisions", required_argument, nullptr, kCollisions}, {"no-times", no_argument, nullptr, kNoTimes},
      {"dry-run", no_argument, nullptr, kDryRun}, {"quiet", no_argument, nullptr, kQuiet},
      {"silent", no_argument, nullptr, kSilent},
      {"slashes", no_argument, nullptr, kSlashes}, {"dest", required_argument, nullptr, kDest},
      {nullptr, 0, nullptr, 0}};
  // Index of the first argument not yet consumed. It moves past leading --ui-language options and
  // then past the command word.
  int first = 1;
  // The messages' language may come before the command as well.
  while (first < argc && std::strncmp(argv[first], "--ui-language", 13) == 0) {
    // Handles the "--ui-language=de" form: the value starts after the '=' at offset 13, which is
    // the option name's length.
    if (argv[first][13] == '=') {
      a.uiLanguage = argv[first] + 14;
      first += 1;
    } else if (argv[first][13] == '\0' && first + 1 < argc) {
      a.uiLanguage = argv[first + 1];
      first += 2;
    } else {
      break;
    }
  }
  // Only a first argument that does not start with '-' is a command. In "tavrix-cli --help" the
  // command stays empty, and --help gives the program's help.
  if (first < argc && argv[first][0] != '-') {
    a.command = argv[first];
    if (std::none_of(kCommands, kCommands + 10, [&](const char* c) { return a.command == c; })) {
      error = "unknown command: " + a.command;
      return false;
    }
    first += 1;
  }
  // Options are checked against the command found here. An option placed before the command word,
  // other than --ui-language, is therefore checked against the empty list and refused.
  const std::vector<int> allowed = OptionsOf(a.command);
  // getopt_long works on argv from index 1: hand it the part after the command.
  std::vector<char*> args = {argv[0]};
  for (int i = first; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  // Setting optind to 0 makes glibc's getopt reset its internal state. This lets a second parse in
  // the same process start cleanly.
  optind = 0;
  // Stops getopt printing its own messages, so the faults arrive only through error.
  opterr = 0;
  for (;;) {
    int index = 0;
    // The leading '+' stops option parsing at the first operand, so options must come before the
    // installers or folders. The leading ':' makes a missing value return ':' instead of '?'. The
    // size minus one leaves out the nullptr at the end.
    const int id = getopt_long(static_cast<int>(args.size() - 1), args.data(), "+:hVo:qs", kAll, &index);
    if (id == -1) break;
    if (id == '?' || id == ':') {
      // After a fault, optind has moved past the offending argument, so the argument before it
      // names the fault.
      const char* name = args[optind - 1];
      error = std::string(id == ':' ? "option needs a value: " : "unknown option: ") + name;
      return false;
    }
    if (id != kHelp && id != kVersion && id != kUiLanguage && std::find(allowed.begin(), allowed.end(), id) == allowed.end()) {
      error = "option not taken by " + (a.command.empty() ? std::string("the program") : a.command) + ": " +
              args[optind - 1];
      return false;
    }
    switch (id) {
      case kHelp: a.help = true; break;
      case kVersion: a.version = true; break;
      case kJson: a.json = true; break;
      case kEmbedded: a.embedded = true; break;
      case kNoVerify: a.noVerify = true; break;
      case kAppOnly: a.appOnly = true; break;
      case kDestNames: a.destNames = true; break;
      case kSlashes: a.slashes = true; break;
      case kDest: a.destFolder = optarg; break;
      case kUiLanguage: a.uiLanguage = optarg; break;
      case kOutput: a.outputFolder = optarg; break;
      case kPasswordFile: a.passwordFile = optarg; break;
      case kLanguage: a.language = optarg; break;
      case kCodePage:
        // A text that ChosenCodePage maps to 0 is refused here, at parse time. The text is kept as
        // given, not as the number.
        if (ChosenCodePage(optarg) == 0) {
          error = "--code-page takes a code page number (1251): " + std::string(optarg);
          return false;
        }
        a.codePage = optarg;
        break;
      case kFiles: a.files.push_back(optarg); break;
      case kComponent: a.components.push_back(optarg); break;
      case kDump:
        // --dump may be given more than once. Each part is checked, and all parts are collected in
        // order, so repeats stay in the list.
        for (const std::string& part : SplitCommas(optarg)) {
          if (part != "registry" && part != "ini" && part != "code") {
            error = "--dump takes registry, ini and code: " + part;
            return false;
          }
          a.dumps.push_back(part);
        }
        break;
      case kInclude: a.includes.push_back(optarg); break;
      case kExclude: a.excludes.push_back(optarg); break;
      case kLanguageOnly: a.languageOnly = true; break;
      case kNoTimes: a.noTimes = true; break;
      case kDryRun: a.dryRun = true; break;
      case kQuiet: a.quiet = true; break;
      case kSilent: a.silent = true; break;
      case kCollisions:
        // The copies inside one installer each have a name of their own: rename-all is rename.
        a.collisions = std::strcmp(optarg, "rename-all") == 0 ? "rename" : optarg;
        if (a.collisions != "overwrite" && a.collisions != "rename" && a.collisions != "skip" &&
            a.collisions != "error") {
          error = "--collisions takes overwrite, rename, rename-all, skip or error: " + a.collisions;
          return false;
        }
        break;
    }
  }
  // Operands run from optind up to, but not including, the nullptr at the end of args. For
  // example, "extract -o d a.exe" gives args {prog, -o, d, a.exe, nullptr}; optind ends at 3, so
  // the only operand is a.exe.
  for (std::size_t i = static_cast<std::size_t>(optind); i + 1 < args.size(); ++i) a.operands.push_back(args[i]);
  // --help and --version skip the command and operand checks, so "tavrix-cli --version" needs
  // neither a command nor an installer.
  if (a.help || a.version) return true;
  if (a.command.empty()) {
    error = "no command given";
    return false;
  }
  // search, extract and test take one or more operands. Every other command takes exactly one.
  const bool several = a.command == "search" || a.command == "extract" || a.command == "test";
  if (several ? a.operands.empty() : a.operands.size() != 1) {
    error = a.command == "search" ? "no folder given" : several ? "give an installer" : "give one installer";
    return false;
  }
  // The --language-only check comes last, so an operand fault is reported first.
  if (a.languageOnly && a.language.empty()) {
    error = "--language-only needs --language NAME";
    return false;
  }
  return true;
}

}  // namespace tavrix::cli
