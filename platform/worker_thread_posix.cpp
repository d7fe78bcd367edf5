#ifndef _WIN32
#include "platform/worker_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>

namespace tavrix::platform {

void RunOnWorkerThread(EventPort& events, const std::function<void()>& work) {
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) {
    work();
    return;
  }
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      // The byte wakes the event loop; the join below waits for the thread itself.
      const char byte = 1;
      while (write(done[1], &byte, 1) < 0 && errno == EINTR) {
      }
    });
  } catch (const std::system_error&) {
    close(done[0]);
    close(done[1]);
    work();
    return;
  }
  // The thread is joined however this frame ends: a window job given up unwinds through
  // the wait below.
  struct Joined {
    std::thread& worker;
    int* done;
    ~Joined() {
      worker.join();
      close(done[0]);
      close(done[1]);
    }
  };
  {
    Joined joined{worker, done};
    bool finished = false;
    auto watch = events.WatchReadable(done[0], [&finished] { finished = true; });
    while (!finished) events.WaitForEvents();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tavrix::platform
#endif
