// A job that runs on a stack of its own. Its waits (for the unpacker, a worker thread, the
// [Code] helper) hand the thread back to whichever event loop resumed it, and the event
// that ends a wait resumes the job from whichever loop runs then: the main one, an open
// menu's or a modal dialog's. So a job goes on to its next step under a menu, and the
// job's code still reads top to bottom.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>

namespace tavrix::platform {

class JobFiber {
 public:
  explicit JobFiber(std::function<void()> body);
  ~JobFiber();  // the job must have finished, or never have been resumed
  JobFiber(const JobFiber&) = delete;
  JobFiber& operator=(const JobFiber&) = delete;

  // Runs the job until it suspends or finishes; what the job throws is thrown here.
  // Never from inside the job itself.
  void Resume();
  // From inside the job: hands the thread back to the caller of Resume.
  void Suspend();

  bool Finished() const { return finished_; }
  bool Running() const { return running_; }
  // The job running on this thread now, or none.
  static JobFiber* Current();

 private:
  struct Context;
  static void Enter();

  std::function<void()> body_;
  Context* context_;
  void* stack_ = nullptr;
  std::size_t stackSize_ = 0;
  std::exception_ptr failure_;
  JobFiber* outer_ = nullptr;  // the job that resumed this one, if any
  bool running_ = false;
  bool finished_ = false;
};

}  // namespace tavrix::platform
