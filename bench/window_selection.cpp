// Times the main window's selection commands on a large list: select by type, by folder,
// invert and select all on 100,000 mixed rows, each followed by a menu open (the menus
// ask how many rows are selected), all in the window's own thread. Then the commands that
// read the view's selection back (Ctrl+N, the Wrap box, Ctrl+B) on 50,000 ranges. Last the
// folder tree: built from the list, and folder switches in it.
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QTableView>
#include <QTreeView>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ui/folder_tree_commands.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/status_bar.h"
#include "contents/ui/folder_tree_model.h"
#include "contents/ui/list_search_bar.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

// Wall time since `since`, in milliseconds.
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// Time on this thread's processor: the machine's other load does not count.
double CpuMs() {
  // CLOCK_THREAD_CPUTIME_ID counts only this thread, so neither child processes nor other threads
  // add to the figure.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class QuietMessages : public tavrix::MessagePort {
 public:
  // Prints the message to stderr and answers Ok, so no dialog waits for a click during the timing.
  int MsgDlg(const tavrix::MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return tavrix::MsgResult::Ok;
  }
};

// A program folder whose unpacker lists `files` rows alternating .dll and .txt in 5,000
// folders, and leaves the script and the details of the demo to the stand-in.
std::string ProgramFolder(const std::string& temp, int files) {
  // The listing follows the -v layout, with odd rows .txt and even rows .dll: row 3 is
  // file000003.txt, 1003 bytes, in folder0003.
  const std::string folder = temp + "program/";
  fs::create_directories(folder);
  const std::string listing = temp + "listing.txt";
  std::ofstream out(listing, std::ios::binary);
  out << "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n";
  char line[160];
  for (int i = 0; i < files; ++i) {
    std::snprintf(line, sizeof line, "%10d  2015.09.30 05:32  {app}\\folder%04d\\file%06d.%s\n", 1000 + i, i % 5000,
                  i, i % 2 ? "txt" : "dll");
    out << line;
  }
  out.close();
  // The innounp.exe written here is a shell script: a first argument of -v replays the listing
  // through fake-unpacker, and any other call goes on to the built innounp.exe with all its
  // arguments.
  std::ofstream(folder + "innounp.exe") << "#!/bin/sh\ncase \"$1\" in\n  -v) exec \"" << kBin << "fake-unpacker\" \""
                                        << listing << "\" ;;\n  *) exec \"" << kBin << "innounp.exe\" \"$@\" ;;\nesac\n";
  // Made executable so that the window can run it as the unpacker.
  chmod((folder + "innounp.exe").c_str(), 0755);
  return folder;
}

// Searches the menu and its submenus depth first for an action whose text matches exactly; returns
// nullptr if there is none.
QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu())
      if (QAction* inner = FindAction(action->menu(), text)) return inner;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The row count comes from the first argument and defaults to 100,000.
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  char pattern[] = "/tmp/tavrix-bench-selection-XXXXXX";
  // mkdtemp fills in the XXXXXX part with a new folder name; if it fails, the run stops.
  if (!mkdtemp(pattern)) return 1;
  const std::string temp = std::string(pattern) + "/";

  QuietMessages messages;
  tavrix::ui::MainWindowSetup setup;
  setup.programFolder = ProgramFolder(temp, files);
  setup.settingsPath = temp + "tavrix.dat";
  setup.tempFolder = temp;
  setup.languagesPath = "-";
  setup.messages = &messages;
  auto window = std::make_unique<tavrix::ui::MainWindow>(setup);
  tavrix::ui::MainWindow& w = *window;
  w.show();
  // Opening the demo puts the replayed listing of `files` rows into the list.
  w.Start({kDemo});
  QDeadlineTimer deadline(120000);
  // Pumps events for up to 120 s, until the list holds every row and the busy flag is cleared.
  while ((w.Files().Count() < static_cast<std::size_t>(files) || w.State().BusyFlag) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (w.Files().Count() < static_cast<std::size_t>(files)) {
    std::fprintf(stderr, "the list did not fill (%zu rows)\n", w.Files().Count());
    return 1;
  }
  tavrix::ui::MainMenus& m = w.Menus();
  QAction* byType = FindAction(m.selectTypeMenu, ".dll");
  QAction* byFolder = FindAction(m.selectDirMenu, "folder0001");
  if (!byType || !byFolder) {
    std::fprintf(stderr, "the selection menus lack .dll or folder0001\n");
    return 1;
  }

  std::printf("%d rows, %zu folders\n", files, w.Files().FolderCount());
  // Triggers the action and times it, then fires what the program does before it shows the File
  // menu, the View menu and the list's context menu, timing that apart. Processor and wall time
  // are kept for both. The context menu is closed so that the next step starts without it.
  auto step = [&](const char* name, QAction* action) {
    QCoreApplication::processEvents();
    auto start = Clock::now();
    double cpu = CpuMs();
    action->trigger();
    QCoreApplication::processEvents();
    const double command = Ms(start), commandCpu = CpuMs() - cpu;
    start = Clock::now();
    cpu = CpuMs();
    emit m.fileMenu->aboutToShow();
    emit m.viewMenu->aboutToShow();
    emit w.ListView()->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    const double menus = Ms(start), menusCpu = CpuMs() - cpu;
    m.contextMenu->close();
    std::printf("%-16s %7.1f ms processor (%7.1f wall), then menus %6.1f ms (%6.1f wall)  [%s]\n", name,
                commandCpu, command, menusCpu, menus, w.StatusPanels()->Text(2).toStdString().c_str());
  };
  step("select by type", byType);
  step("select by folder", byFolder);
  step("select by type", byType);
  step("invert", m.invertSelection);
  step("select all", m.selectAll);
  step("invert", m.invertSelection);

  // Every other row selected: as many ranges as the view can hold.
  byType->trigger();
  QCoreApplication::processEvents();
  auto timed = [&](const char* name, const std::function<void()>& command) {
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    const double cpu = CpuMs();
    command();
    QCoreApplication::processEvents();
    std::printf("%-16s %7.1f ms processor (%7.1f wall)  [%s]\n", name, CpuMs() - cpu, Ms(start),
                w.StatusPanels()->Text(2).toStdString().c_str());
  };
  // The Wrap box is timed only if the window has a search bar.
  auto* bar = w.findChild<tavrix::ui::ListSearchBar*>();
  timed("Ctrl+N", [&] { w.ListSearch().ShowNextSelected(); });
  if (bar) timed("Wrap box", [&] { bar->WrapBox()->toggle(); });
  timed("Ctrl+B", [&] { w.ListSearch().SelectNextBundled(false); });

  // The folder tree is switched on before it is rebuilt and timed.
  m.folderTree->setChecked(true);
  tavrix::ui::FolderTreeCommands& folders = w.FolderTree();
  timed("tree built", [&] { folders.Rebuild(); });
  const auto& tree = qobject_cast<tavrix::ui::FolderTreeModel*>(w.FolderView()->model())->Tree();
  // A null path chooses the root, the entry timed as "All files"; other paths are looked up in the
  // model's tree.
  auto choose = [&](const char* path) { folders.Choose(path ? tree.Find(path) : tavrix::FolderTree::kRoot); };
  // Expands the first child of the first top-level entry, the one timed as {app}.
  timed("expand {app}", [&] { w.FolderView()->expand(w.FolderView()->model()->index(0, 0, w.FolderView()->model()->index(0, 0))); });
  timed("one folder", [&] { choose("{app}\\folder0001\\"); });
  timed("another folder", [&] { choose("{app}\\folder0002\\"); });
  timed("select all", [&] { m.selectAll->trigger(); });
  timed("{app} and below", [&] { choose("{app}\\"); });
  timed("All files", [&] { choose(nullptr); });
  window->close();
  window.reset();
  fs::remove_all(temp);
  return 0;
}
