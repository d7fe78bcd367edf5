// Entry point of the Tavrix program.
#include <QApplication>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/quit_signals.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  tavrix::ui::MainWindow window;
  tavrix::ui::QuitSignals quit([&window] { window.close(); });
  window.Start(args);
  return app.exec();
}
