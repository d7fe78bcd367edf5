/*
 * Bridges the port to Qt: each watch wraps a parentless QSocketNotifier or QTimer whose callback
 * runs the caller's function and then WakeJob. A waiting window job suspends its fiber if it waits
 * at the loop level recorded by JobResumedHere. The next callback then posts one queued resume,
 * which the pipeline's resumer carries out later from whatever loop runs. jobWaiting_ and
 * wakePosted_ together let at most one resume be pending per wait.
 */
#include "app/ui/qt_event_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "platform/job_fiber.h"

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
  // QPointer turns null if the source is deleted elsewhere, and the destructor then does nothing.
  QPointer<Source> source_;
};

// Counts the event loops nested on this thread; a modal dialog's loop adds one.
int LoopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace

QtEventPort::QtEventPort() : wakeTarget_(std::make_unique<QObject>()) {}

QtEventPort::~QtEventPort() = default;

std::unique_ptr<EventPort::Watch> QtEventPort::WatchReadable(std::intptr_t handle, std::function<void()> onReady) {
  auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, onReady] {
    onReady();
    WakeJob();
  });
  return std::make_unique<QtWatch<QSocketNotifier>>(notifier);
}

std::unique_ptr<EventPort::Watch> QtEventPort::Every(int intervalMs, std::function<void()> onTick) {
  auto* timer = new QTimer;
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, timer, [this, onTick] {
    onTick();
    WakeJob();
  });
  timer->start();
  return std::make_unique<QtWatch<QTimer>>(timer);
}

void QtPump::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtEventPort::JobResumedHere() { jobLoopLevel_ = LoopLevel(); }

void QtEventPort::WaitForEvents() {
  platform::JobFiber* job = platform::JobFiber::Current();
  if (job && resume_ && LoopLevel() == jobLoopLevel_) {
    jobWaiting_ = true;
    // Also when the job is given up and its wait throws.
    struct Woken {
      bool& waiting;
      ~Woken() { waiting = false; }
    } woken{jobWaiting_};
    job->Suspend();
    return;
  }
  // Blocks until at least one event arrives, then handles what is pending.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventPort::WakeJob() {
  // Two callbacks in one loop turn: the first posts the wake, the second sees wakePosted_ and
  // returns.
  if (!jobWaiting_ || wakePosted_) return;
  wakePosted_ = true;
  QMetaObject::invokeMethod(
      wakeTarget_.get(),
      [this] {
        wakePosted_ = false;
        if (!jobWaiting_) return;
        // Cleared before resuming, because the resume may itself be posted: a callback arriving
        // until then would otherwise post a second resume.
        jobWaiting_ = false;
        resume_();
      },
      Qt::QueuedConnection);
}

}  // namespace tavrix::ui
