// The main window's controllers: the services they share, made once, and each controller
// built with what it uses of the others. Nothing is tied to a controller after it is built.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <ctime>

#include "app/ui/drag_out_commands.h"
#include "app/ui/entry_action_commands.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/folder_tree_commands.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/list_selection.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_strip.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/status_bar.h"
#include "app/ui/taskbar_progress.h"
#include "app/ui/window_commands.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "extract/ui/log_window.h"
#include "platform/desktop_association.h"
#include "platform/folders.h"
#include "settings/languages_file.h"
#include "settings/web_links.h"
#include "unpacker/runner.h"

namespace tavrix::ui {

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

QStringList Arguments(const std::vector<std::string>& arguments, std::size_t from) {
  QStringList list;
  for (std::size_t i = from; i < arguments.size(); ++i) list << QString::fromStdString(arguments[i]);
  return list;
}

// The desktop as the commands reach it: detached programs, the desktop's openers, the bell.
DesktopHooks SystemDesktop() {
  DesktopHooks desktop;
  desktop.starter.start = [](const std::vector<std::string>& arguments) {
    return !arguments.empty() && QProcess::startDetached(QString::fromStdString(arguments.front()), Arguments(arguments, 1));
  };
  desktop.starter.openWithDesktop = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  desktop.starter.hasAssociatedProgram = [](const std::string& path) {
    // The file's own type or any type it is a kind of (a script is text too).
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    std::vector<std::string> types{type.name().toStdString()};
    for (const QString& ancestor : type.allAncestors()) types.push_back(ancestor.toStdString());
    return platform::HasAssociatedProgram(types, platform::DesktopFoldersFromEnvironment());
  };
  desktop.starter.startNewInstance = [](const std::vector<std::string>& arguments) {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), Arguments(arguments, 0));
  };
  desktop.beep = [] { QApplication::beep(); };
  desktop.now = LocalNow;
  return desktop;
}

}  // namespace

void MainWindow::BuildControllers() {
  jobs_ = std::make_unique<WindowJobs>(state_, *events_, JobReports{*messages_, *logWindow_, texts_}, menus_->stopAction,
                                       this);
  services_ = std::make_unique<WindowServices>(WindowServices{
      this, *openContext_, settings_, settingsFile_, *logWindow_, *pipeline_, *jobs_, *menus_, list_, *selection_,
      *status_, *strip_, *taskbar_, SystemDesktop()});
  WindowServices& services = *services_;

  windowCommands_ = std::make_unique<WindowCommands>(services, setup_.applicationsFolder,
                                                     FindHelpPage({state_.ProgramFolder, LanguageFolders().back()}));
  windowCommands_->Connect();
  extraction_ = std::make_unique<ExtractionCommands>(services);
  listSearch_ = std::make_unique<ListSearchCommands>(services, searchBar_);
  folderTree_ = std::make_unique<FolderTreeCommands>(services, folderView_, treeModel_, model_, filter_);
  // Single-entry runs and detections take the password from the Extract dialog's box.
  entryActions_ = std::make_unique<EntryActionCommands>(services, *extraction_);
  dragOut_ = std::make_unique<DragOutCommands>(services, *entryActions_);
  // The views open the editors dialog for the script's editor, show the selected entry
  // fetched as every single-entry command fetches it, and read the Extract dialog's
  // choices as they stand.
  views_ = std::make_unique<ScriptViewCommands>(services, *windowCommands_, *entryActions_, *extraction_);

  // An editor not assigned yet opens the editors dialog on it: editor 1 is the script's,
  // 2 to 4 the file editors 1 to 3.
  connect(entryActions_.get(), &EntryActionCommands::editorConfigurationRequested, windowCommands_.get(),
          [this](int fileEditor) { windowCommands_->EditEditor(fileEditor + 1); });
  // The system's text editor is the internal viewer here: the copy is shown as text.
  connect(entryActions_.get(), &EntryActionCommands::textViewRequested, views_.get(),
          [this](const QString& path, const QString& name) {
            views_->ViewEntryCopy(EntryCopy{path.toStdString(), name.toStdString()});
          });

  logWindow_->UseSettings(&settingsFile_);
  logWindow_->UseMessages(messages_);
  connect(logWindow_, &LogWindow::aboutToShow, this, &MainWindow::PrepareLogShow);
}

}  // namespace tavrix::ui
