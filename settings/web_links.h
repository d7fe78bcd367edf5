// The web pages the Help and Options menus open, and the help page shipped with the program.
#pragma once
#include <string>
#include <vector>

namespace tavrix {

enum class WebLink { OnlineHelp, Contact, ChangeLog, HomePage, UnpackerDownload, UnpackerHomePage };

// The address of a page.
std::string WebLinkAddress(WebLink link);

inline constexpr const char* kHelpPageName = "Help.html";

// The help page in the first of folders that holds it (each ending with a separator);
// empty when none does.
std::string FindHelpPage(const std::vector<std::string>& folders);

}  // namespace tavrix
