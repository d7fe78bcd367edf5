// Entry point of the Tavrix program.
#include <QApplication>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/quit_signals.h"
#include "app/ui/window_manager_close.h"
#include "settings/shell_integration.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Lets the desktop match the window to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(tavrix::kDesktopId);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  tavrix::ui::MainWindow window;
  // A termination request is a close: the window stops its job and ends it first.
  tavrix::ui::QuitSignals quit([&window] { window.CloseOnRequest(); });
  // So is the window manager's close while a modal dialog blocks the window.
  tavrix::ui::WindowManagerClose windowManagerClose(&window, [&window] { window.CloseOnRequest(); });
  window.Start(args);
  // Closed during start-up (a termination signal during a message): the loop would wait
  // for a quit that was asked for before it ran.
  if (window.Closed()) return 0;
  return app.exec();
}
