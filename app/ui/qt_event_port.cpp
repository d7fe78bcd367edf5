#include "app/ui/qt_event_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace tavrix::ui {

namespace {

// Owns one notifier or timer. It may end inside that object's own callback, so the object
// is switched off at once and deleted once the loop is back in control.
template <typename Source>
class QtWatch final : public EventPort::Watch {
 public:
  explicit QtWatch(Source* source) : source_(source) {}
  ~QtWatch() override {
    if (!source_) return;
    source_->disconnect();
    if constexpr (std::is_same_v<Source, QTimer>) source_->stop();
    else source_->setEnabled(false);
    source_->deleteLater();
  }

 private:
  QPointer<Source> source_;
};

}  // namespace

std::unique_ptr<EventPort::Watch> QtEventPort::WatchReadable(std::intptr_t handle, std::function<void()> onReady) {
  auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onReady] { onReady(); });
  return std::make_unique<QtWatch<QSocketNotifier>>(notifier);
}

std::unique_ptr<EventPort::Watch> QtEventPort::Every(int intervalMs, std::function<void()> onTick) {
  auto* timer = new QTimer;
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, timer, [onTick] { onTick(); });
  timer->start();
  return std::make_unique<QtWatch<QTimer>>(timer);
}

void QtPump::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtEventPort::WaitForEvents() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

}  // namespace tavrix::ui
