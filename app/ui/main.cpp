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
  // A termination request answers any open dialog with its close box first: the close
  // sequence waits for a running open, and an open may be waiting on a question.
  tavrix::ui::QuitSignals quit([&window] {
    for (int guard = 0; guard < 16; ++guard) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) break;
      modal->close();
    }
    window.close();
  });
  window.Start(args);
  // Closed during start-up (a termination signal during a message): the loop would wait
  // for a quit that was asked for before it ran.
  if (window.Closed()) return 0;
  return app.exec();
}
