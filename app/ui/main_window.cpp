#include "app/ui/main_window.h"

#include <QTableView>

namespace tavrix::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TForm1");
  setWindowTitle("Tavrix v0.9.2");
  auto* list = new QTableView(this);
  list->setObjectName("ListView1");
  setCentralWidget(list);
  resize(760, 520);
}

}  // namespace tavrix::ui
