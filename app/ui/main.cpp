// Entry point of the Tavrix program.
#include <QApplication>

#include "app/ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavrix::ui::MainWindow window;
  window.show();
  return app.exec();
}
