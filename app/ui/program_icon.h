// The program's icon: the desktop theme's "tavrix" icon when installed, else one drawn here.
#pragma once
#include <QIcon>

namespace tavrix::ui {

QIcon ProgramIcon();

}  // namespace tavrix::ui
