/*
 * Forwards each progress call to one widget: status texts to the status bar, the maximum and
 * position to the strip's gauge, and taskbar values to the taskbar button. Reads come back from
 * the gauge itself, so the gauge is the only store of the progress.
 */
#include "app/ui/qt_progress_port.h"

#include <QString>

#include "app/ui/progress_strip.h"
#include "app/ui/status_bar.h"
#include "app/ui/taskbar_progress.h"

namespace tavrix::ui {

QtProgressPort::QtProgressPort(MainStatusBar& status, ProgressStrip& strip,
                               TaskbarProgress& taskbar, std::function<void()> stopElapsedTimer)
    : status_(status), strip_(strip), taskbar_(taskbar),
      stopElapsedTimer_(std::move(stopElapsedTimer)) {}

void QtProgressPort::SetStatusText(int panel, const std::string& text) {
  status_.SetText(panel, QString::fromStdString(text));
}

void QtProgressPort::SetProgressMax(std::int64_t max) { strip_.gauge()->SetMax(max); }

void QtProgressPort::SetProgressPosition(std::int64_t position) {
  strip_.gauge()->SetPosition(position);
}

std::int64_t QtProgressPort::ProgressPosition() const { return strip_.gauge()->Position(); }

std::int64_t QtProgressPort::ProgressMax() const { return strip_.gauge()->Max(); }

void QtProgressPort::SetTaskbarProgress(std::int64_t position, std::int64_t max) {
  taskbar_.SetValue(position, max);
}

void QtProgressPort::StopElapsedTimer() {
  // An empty callback makes stopping the elapsed timer do nothing.
  if (stopElapsedTimer_) stopElapsedTimer_();
}

}  // namespace tavrix::ui
