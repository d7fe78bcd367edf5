/*
 * Catches the window manager's WM_DELETE_WINDOW client message for the main window while a modal
 * dialog blocks it, and runs onClose from the event loop. The Qt event filter tracks the blocked
 * state, and the native filter is installed only when both atoms are nonzero. Without XCB support
 * or an X11 connection the atoms stay zero, so only the blocked state is tracked.
 */
#include "app/ui/window_manager_close.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#ifdef TAVRIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tavrix::ui {

namespace {

// An X11 client message as the X protocol lays it out (32 bytes).
struct ClientMessage {
  // The fields follow the X protocol's client-message layout, so the xcb event can be read in
  // place.
  std::uint8_t responseType;
  std::uint8_t format;
  std::uint16_t sequence;
  std::uint32_t window;
  std::uint32_t type;
  std::uint32_t data32[5];
};
constexpr std::uint8_t kClientMessage = 33;

#ifdef TAVRIX_HAVE_XCB
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  // Passing 1 as only_if_exists means the server creates no atom, so a name it lacks gives 0.
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  // The xcb reply is allocated with malloc, and the caller must free it.
  std::free(reply);
  return atom;
}
#endif

}  // namespace

WindowManagerClose::Atoms WindowManagerClose::DesktopAtoms() {
  Atoms atoms;
#ifdef TAVRIX_HAVE_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
    atoms.protocols = InternAtom(connection, "WM_PROTOCOLS");
    atoms.deleteWindow = InternAtom(connection, "WM_DELETE_WINDOW");
  }
#endif
  return atoms;
}

WindowManagerClose::WindowManagerClose(QWidget* window, std::function<void()> onClose, Atoms atoms)
    : window_(window), onClose_(std::move(onClose)), atoms_(atoms) {
  window_->installEventFilter(this);
  if (atoms_.protocols && atoms_.deleteWindow) QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowManagerClose::~WindowManagerClose() {
  // The application object may already be gone when the filter is destroyed.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowManagerClose::eventFilter(QObject* watched, QEvent* event) {
  // A WindowBlocked event sets the flag and a WindowUnblocked event clears it; the filter never
  // consumes either event.
  if (watched == window_ && event->type() == QEvent::WindowBlocked) blocked_ = true;
  if (watched == window_ && event->type() == QEvent::WindowUnblocked) blocked_ = false;
  return false;
}

bool WindowManagerClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // Unblocked, the close reaches the window as usual.
  if (!blocked_ || eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const ClientMessage*>(message);
  // The mask clears the bit X sets on events sent by another client, which is how window manager
  // messages arrive.
  if ((event->responseType & 0x7f) != kClientMessage || event->format != 32) return false;
  if (event->type != atoms_.protocols || event->data32[0] != atoms_.deleteWindow) return false;
  // windowHandle is checked first, so winId is read only for a window that already has a native
  // handle.
  if (!window_->windowHandle() || event->window != static_cast<std::uint32_t>(window_->winId())) return false;
  // From the loop: this runs inside the platform's reading of its events.
  QTimer::singleShot(0, this, [this] {
    if (onClose_) onClose_();
  });
  return false;  // Qt drops it itself
}

}  // namespace tavrix::ui
