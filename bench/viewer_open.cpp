// Times the viewer on a large script and a long decompiled listing: showing the text and
// taking it over once loaded (the window's longest stalls), find next, count all and the
// strings list. Figures are CPU time of the window's thread, except "text in after".
#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/ports.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/strings_list_window.h"
#include "viewer/ui/viewer_window.h"

namespace {

// Time on this thread's CPU: the machine's other load does not count, waiting for it does
// not either, so the figures compare between runs.
struct Stamp {
  double cpu;
};
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
using Clock = Stamp;
Stamp Now() { return {CpuMs()}; }
double Ms(Stamp since) { return CpuMs() - since.cpu; }

class QuietMessages : public tavrix::MessagePort {
 public:
  int MsgDlg(const tavrix::MessageRequest&) override { return 1; }
};

std::string BigScript(std::size_t bytes) {
  std::string text = "[Setup]\r\nAppName=Bench\r\nAppVersion=1.0\r\n\r\n[Files]\r\n";
  for (int i = 0; text.size() < bytes; ++i) {
    text += "Source: \"{app}\\bin\\module" + std::to_string(i) +
            ".dll\"; DestDir: \"{app}\\bin\"; Flags: ignoreversion; Components: main\r\n";
    if (i % 5000 == 0) text += "\r\n[Registry]\r\nRoot: HKCU; Subkey: \"Software\\Bench\"\r\n[Files]\r\n";
  }
  return text + "[Code]\r\nfunction InitializeSetup(): Boolean; begin Result := True; end;\r\n";
}

std::string BigListing(int lines) {
  std::string text = "; types\r\n";
  for (int i = 0; i < lines; ++i) {
    if (i % 100 == 0) text += "proc Proc" + std::to_string(i) + "\r\n";
    text += "  " + std::to_string(i * 4) + ": push ['text " + std::to_string(i) + "']\r\n";
  }
  return text + "  lastlabel: ret\r\n";
}

void Measure(tavrix::ui::ViewerWindow& viewer, const char* name, tavrix::ViewerContent content,
             const QString& needle) {
  QApplication::processEvents();
  auto start = Now();
  const auto wallStart = std::chrono::steady_clock::now();
  viewer.ShowContent(std::move(content));  // handed over as the program does: no copy
  const double fill = Ms(start);
  // A large text is filled on a worker: the window's thread only waits for its report and
  // takes the filled document over.
  start = Now();
  while (viewer.Loading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double adopt = Ms(start);
  const double textIn =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  start = Now();
  viewer.repaint();
  QApplication::processEvents();
  const double paint = Ms(start);

  auto* search = viewer.Search();
  viewer.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
  start = Now();
  const bool found = search->FindNext(needle);
  const double next = Ms(start);
  viewer.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
  start = Now();
  search->FindNext("no such text anywhere");
  const double missing = Ms(start);
  start = Now();
  const auto count = search->CountMatches("bin");
  const double countMs = Ms(start);
  start = Now();
  viewer.Strings()->Fill();
  const double strings = Ms(start);
  std::printf("%-8s %6.1f MB %7ld lines | show %6.1f ms, taking the text over %6.1f ms (text in after %6.1f ms) + "
              "first paint %6.1f ms | find next (at end) %6.1f ms%s | "
              "find missing %6.1f ms | count all %6.1f ms (%lld) | strings list %6.1f ms (%zu)\n",
              name, static_cast<double>(viewer.EditorText().size()) / 1e6,
              viewer.Editor()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), fill, adopt, textIn, paint, next,
              found ? "" : " NOT FOUND", missing, countMs, static_cast<long long>(count), strings,
              viewer.Strings()->Model()->Rows().size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto dir = std::filesystem::temp_directory_path() / "tavrix-bench-viewer";
  std::filesystem::create_directories(dir);
  tavrix::SettingsFile settings((dir / "bench.dat").string());
  tavrix::LanguageTexts texts;
  QuietMessages messages;
  tavrix::ui::ViewerWindow viewer(settings, texts, messages, {});
  viewer.resize(900, 600);

  // The window's first showing loads fonts and makes the native window, whatever the text;
  // in the program the main window has paid for most of that already.
  auto start = Now();
  viewer.ShowContent(tavrix::ScriptContent("[Setup]\r\nAppName=Bench\r\n"));
  QApplication::processEvents();
  std::printf("first showing of the window (a two-line script): %.1f ms\n", Ms(start));
  Measure(viewer, "script", tavrix::ScriptContent(BigScript(20u << 20)), "InitializeSetup");
  Measure(viewer, "plain", tavrix::FileContent("big.txt", BigScript(20u << 20)), "InitializeSetup");
  Measure(viewer, "listing", tavrix::CodeContent(BigListing(200000), true), "lastlabel");
  std::filesystem::remove_all(dir);
  return 0;
}
