// The window manager's close of the main window while a modal dialog blocks it (About, a
// file dialog, a message): Qt drops that close without a word to the window. This filter
// reads it off the desktop's own messages first (X11, also under XWayland) and turns it
// into the close a termination signal asks for: the dialogs take their safe answers, the
// job stops, the window closes.
#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>

class QWidget;

namespace tavrix::ui {

class WindowManagerClose final : public QObject, public QAbstractNativeEventFilter {
 public:
  // The X11 atoms the window manager's close message is made of; zero where there is none.
  struct Atoms {
    std::uint32_t protocols = 0;     // WM_PROTOCOLS
    std::uint32_t deleteWindow = 0;  // WM_DELETE_WINDOW
  };
  // The atoms of the X server the program runs on, when it runs on one.
  static Atoms DesktopAtoms();

  // onClose runs from the event loop, once per close the window manager asked for while a
  // modal dialog blocked window.
  WindowManagerClose(QWidget* window, std::function<void()> onClose, Atoms atoms = DesktopAtoms());
  ~WindowManagerClose() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<void()> onClose_;
  Atoms atoms_;
  bool blocked_ = false;  // a modal dialog blocks the window
};

}  // namespace tavrix::ui
