/*
 * Maps each WebLink to an address under one home address, and finds the help page by checking a
 * list of folders in order.
 */
#include "settings/web_links.h"

#include "core/file_exists.h"

namespace tavrix {

std::string WebLinkAddress(WebLink link) {
  // The unpacker is built with the program, so its pages are the program's own.
  const std::string home = "https://tavrix.example.org/";
  switch (link) {
    case WebLink::OnlineHelp: return home + "help/";
    case WebLink::Contact: return home + "contact/";
    case WebLink::ChangeLog: return home + "changes/";
    case WebLink::HomePage: return home;
    case WebLink::UnpackerDownload: return home + "download/";
    case WebLink::UnpackerHomePage: return home + "innounp/";
  }
  // Reached only for a value outside the enumerators.
  return home;
}

std::string FindHelpPage(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    // Empty entries are skipped, and a missing '/' is added, so "/opt/t" and "/opt/t/" both probe
    // "/opt/t/Help.html"; the first folder holding it wins.
    if (folder.empty()) continue;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += kHelpPageName;
    if (FileExists(path)) return path;
  }
  return {};
}

}  // namespace tavrix
