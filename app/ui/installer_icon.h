// The installer's own icon, shown in the window's title bar while the installer is open.
#pragma once
#include <QIcon>
#include <string>

namespace tavrix::ui {

// A null icon when the file has no icon that reads as a picture.
QIcon InstallerIcon(const std::string& path);

}  // namespace tavrix::ui
