// The command line of tavrix-cli: a command, GNU-style options, the installer (or folders).
#pragma once
#include <string>
#include <vector>

namespace tavrix::cli {

struct CliArguments {
  std::string command;
  bool help = false;
  bool version = false;
  bool json = false;
  bool embedded = false;
  bool noVerify = false;
  bool appOnly = false;
  bool destNames = false;
  std::string outputFolder = ".";
  std::string passwordFile;
  std::string language;  // extract: the installer language the files are filtered by
  std::string codePage;  // code, extract: the [Code] literals' code page ("1251")
  std::string uiLanguage;  // the section of Languages.ini for the program's messages ("de")
  std::vector<std::string> files;       // extract --files GLOB
  std::vector<std::string> components;  // extract --component NAME
  std::vector<std::string> dumps;       // extract --dump registry,ini,code
  std::vector<std::string> operands;    // the installer, or search's folders
  // extract and test, under innoextract's names: the files taken, what meets an existing
  // file, the files' times, how much is said.
  std::vector<std::string> includes, excludes;  // --include / --exclude PATTERN
  bool languageOnly = false;
  std::string collisions = "overwrite";  // overwrite, rename, skip or error
  bool noTimes = false, dryRun = false, quiet = false, silent = false;
  // Paths and folders of the data: list and components write the installer's paths with
  // "/" (--slashes); registry and ini place the constant folders below --dest DIR instead
  // of the default Windows folders; components reads its texts in --language too.
  bool slashes = false;
  std::string destFolder;
};

// Parses argv; false with a message in error for a usage fault (exit code 2).
bool ParseArguments(int argc, char** argv, CliArguments& arguments, std::string& error);

// The commands in their order, and the help text of one command (or of the program).
extern const char* const kCommands[];
std::string UsageText(const std::string& command);

}  // namespace tavrix::cli
