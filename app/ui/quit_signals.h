// Termination requests from outside (SIGTERM, SIGINT, SIGHUP at logout) become an ordinary
// close of the main window, so the close sequence saves the settings and removes the work
// folder instead of leaving it behind.
#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tavrix::ui {

class QuitSignals : public QObject {
  Q_OBJECT
 public:
  // onQuit runs on the event loop's thread, once per signal received.
  explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
  ~QuitSignals() override;

 private:
  std::function<void()> onQuit_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tavrix::ui
