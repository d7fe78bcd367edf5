// What every controller of the main window works with: one bundle, made once by the
// window's wiring (main_window_wiring.cpp) and handed to each controller as it is built.
// Its logic half, the open context, carries no window: a program without one hands the
// same context to the same operations.
#pragma once
#include <Qt>
#include <ctime>
#include <functional>

#include "app/open_context.h"
#include "app/single_entry.h"

class QMimeData;
class QTableView;
class QWidget;

namespace tavrix {
class OpenPipeline;
class SettingsFile;
struct MainSettings;
}

namespace tavrix::ui {

class ListSelection;
class MainStatusBar;
class ProgressStrip;
class TaskbarProgress;
class WindowJobs;
struct MainMenus;

// What the commands start or ask of the desktop; tests replace them.
struct DesktopHooks {
  ProgramStarter starter;
  std::function<void()> beep;
  // Runs a drag with its data and returns the target's action (QDrag::exec by default).
  std::function<Qt::DropAction(QMimeData*)> drag;
  std::function<std::tm()> now;  // the local time
};

struct WindowServices {
  QWidget* window;                   // the main window: the owner of dialogs and child windows
  OpenContext& open;                 // state, texts, runner, ports, file list, the window port
  MainSettings& settings;            // the same settings as open.settings, for the commands that change them
  const SettingsFile& settingsFile;
  LogPort& log;                      // the unpacker log window
  OpenPipeline& pipeline;            // the open entry points and the loaded installer's details
  WindowJobs& jobs;                  // runs a job with Stop shown
  MainMenus& menus;
  QTableView* list;
  ListSelection& selection;          // the one way to read and set the list's selection
  MainStatusBar& status;
  ProgressStrip& strip;
  TaskbarProgress& taskbar;
  DesktopHooks desktop;
};

}  // namespace tavrix::ui
