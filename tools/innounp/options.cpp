#include "innounp/options.h"

namespace tavrix::innounp {

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  if (args.empty()) return o;
  bool list = false, extract = false, test = false, encrypted = false;
  // Switches come before the installer. After it only the -c folder the program places there
  // is a switch, and once a name has come every later argument is a name: an entry called
  // "-d.." or "@x" is never taken for a switch or a list file.
  bool namesStarted = false;
  for (const std::string& a : args) {
    const bool afterInstaller = !o.installer.empty();
    if (namesStarted) {
      o.masks.push_back(a);
    } else if (afterInstaller && a.size() >= 2 && a[0] == '-' && a[1] != 'c') {
      namesStarted = true;
      o.masks.push_back(a);
    } else if (a.size() >= 2 && a[0] == '-') {
      const char c = a[1];
      const std::string value = a.substr(2);
      switch (c) {
        case 'v': list = true; break;
        case 'x': extract = true; break;
        case 't': test = true; break;
        case 'k': encrypted = true; break;
        case 'e': extract = true; o.noPaths = true; break;
        case 'm': o.embedded = true; break;
        case 'a': o.allCopies = true; break;
        case 'y': o.overwrite = true; break;
        case 'b': o.batch = true; break;
        case 'l': o.exactNames = true; break;
        case 'q': break;  // quiet progress: the "#" lines are cheap, keep them
        case 'p': if (!value.empty()) o.password = value; break;
        case 'd': o.targetDir = value; break;
        case 'c': o.currentFolder = value; break;
        case 'h': case '?': o.command = Command::kHelp; return o;
        default: o.error = "Unknown switch: " + a; return o;
      }
      if (value.size() && c != 'p' && c != 'd' && c != 'c') {
        o.error = "Unknown switch: " + a;
        return o;
      }
    } else if (!a.empty() && a[0] == '@') {
      o.listFiles.push_back(a.substr(1));
    } else if (!afterInstaller) {
      o.installer = a;
    } else {
      namesStarted = true;
      o.masks.push_back(a);
    }
  }
  o.command = test        ? Command::kTest
              : extract   ? Command::kExtract
              : encrypted ? Command::kEncrypted
              : list      ? Command::kList
                          : Command::kDetails;
  if (o.installer.empty()) o.command = Command::kHelp;
  return o;
}

}  // namespace tavrix::innounp
