// The main window's part of the script views: the controller that hosts the viewer.
#include "app/ui/main_window.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/qt_progress_port.h"
#include "app/ui/script_view_commands.h"

namespace tavrix::ui {

void MainWindow::ConnectViewCommands() {
  ScriptViewNeeds needs{this, state_, settings_, settingsFile_, texts_, *messages_, *runner_, *events_,
                        *progress_, *menus_, files_, list_,
                        [this](const std::function<void()>& job) { RunOpen(job); },
                        [this](std::int64_t start) { StartElapsedTimer(start); },
                        [this] { return clock_.NowMilliseconds(); }};
  views_ = std::make_unique<ScriptViewCommands>(std::move(needs));
}

}  // namespace tavrix::ui
