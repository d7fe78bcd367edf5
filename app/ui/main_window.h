// The main window (object name TForm1).
#pragma once
#include <QMainWindow>

#include "app/app_state.h"

namespace tavrix::ui {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  AppState& State() { return state_; }

 private:
  AppState state_;
};

}  // namespace tavrix::ui
