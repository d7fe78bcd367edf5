// The unpacker log window as the main window shows it: its stored geometry and the rule
// that keeps child windows on top.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/stays_on_top.h"
#include "app/ui/window_commands.h"
#include "extract/ui/log_window.h"
#include "settings/centering.h"
#include "settings/ui/window_placement.h"

namespace tavrix::ui {

namespace {

int ReadInt(const SettingsFile& file, const char* key, int fallback) {
  const std::string text = file.ReadSetting("Options", key, "");
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    return used == text.size() ? value : fallback;
  } catch (...) {
    return fallback;
  }
}

}  // namespace

void MainWindow::ShowLog() { logWindow_->Show(); }

// Before every show of the log, whoever asks (the View menu, a message's Log button): its
// stored place the first time, and the on-top rule each time.
void MainWindow::PrepareLogShow() {
  if (!logPlaced_) RestoreLogGeometry();
  if (logWindow_->isVisible())
    SetStaysOnTop(logWindow_, ChildWindowsOnTopNow());
  else
    logWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, ChildWindowsOnTopNow());
}

bool MainWindow::ChildWindowsOnTopNow() const {
  const int mode = OnTopMode();
  return mode == 1 || (mode == 2 && isMaximized());
}

int MainWindow::OnTopMode() const {
  int mode = 0;
  for (int i = 0; i < 3; ++i)
    if (menus_->onTopModes[static_cast<std::size_t>(i)]->isChecked()) mode = i;
  return mode;
}

void MainWindow::RestoreLogGeometry() {
  logPlaced_ = true;
  const int width = ReadInt(settingsFile_, "LogWidth", 715);
  const int height = ReadInt(settingsFile_, "LogHeight", 405);
  QRect area(0, 0, 1024, 768);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  const WindowPoint centred = SecondaryWindowPosition({x(), y(), this->width(), this->height()}, width,
                                                     height, area.width(), area.height());
  PlaceInsideScreen(logWindow_, {ReadInt(settingsFile_, "LogLeft", centred.left),
                                 ReadInt(settingsFile_, "LogTop", centred.top), width, height});
  if (ReadInt(settingsFile_, "LogZoomed", 0) == 1) logWindow_->setWindowState(Qt::WindowMaximized);
}

void MainWindow::SaveLogGeometry() {
  if (!logPlaced_) return;
  const bool zoomed = logWindow_->isMaximized();
  const QRect normal = logWindow_->geometry();
  const QPoint corner = logWindow_->pos();
  // Errors while writing are of no concern to the user here.
  settingsFile_.Update([&](IniImage& image) {
    image.SetValue("Options", "LogZoomed", zoomed ? "1" : "0");
    if (zoomed) return;
    image.SetValue("Options", "LogLeft", std::to_string(corner.x()));
    image.SetValue("Options", "LogTop", std::to_string(corner.y()));
    image.SetValue("Options", "LogHeight", std::to_string(normal.height()));
    image.SetValue("Options", "LogWidth", std::to_string(normal.width()));
  });
}

// ChildWindowsOnTop: 0 never, 1 always, 2 while the main window is maximised; applied to
// each visible child window (viewer and its search dialog, installer search, log).
void MainWindow::ApplyChildWindowsOnTop() {
  views_->ApplyOnTop();
  if (windowCommands_) windowCommands_->ApplyOnTop(OnTopMode(), isMaximized());
  SetStaysOnTop(logWindow_, ChildWindowsOnTopNow());
}

}  // namespace tavrix::ui
