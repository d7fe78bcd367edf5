// A job that runs on a stack of its own. Its waits (for the unpacker, a worker thread, the
// [Code] helper) hand the thread back to whichever event loop resumed it, and the event
// that ends a wait resumes the job from whichever loop runs then: the main one, an open
// menu's or a modal dialog's. So a job goes on to its next step under a menu, and the
// job's code still reads top to bottom.
//
// The thread's record of the exceptions being thrown and handled is one for all stacks, so
// a job never suspends inside a catch block or while an exception unwinds it (a destructor
// run by one): Suspend ends the program there rather than let another stack rethrow the
// job's exception.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>

namespace tavrix::platform {

class JobFiber {
 public:
  explicit JobFiber(std::function<void()> body);
  // A job still suspended is unwound first: its wait throws Unwinding, so the destructors
  // on its stack run. Never while the job itself runs.
  ~JobFiber();
  JobFiber(const JobFiber&) = delete;
  JobFiber& operator=(const JobFiber&) = delete;

  // What a suspended job's wait throws when the job is given up. Not a std::exception, so
  // only a catch (...) sees it, and it must let it go on.
  struct Unwinding {};

  // Runs the job until it suspends or finishes; what the job throws is thrown here.
  // Never from inside the job itself.
  void Resume();
  // From inside the job: hands the thread back to the caller of Resume.
  void Suspend();

  bool Started() const { return stack_ != nullptr; }
  bool Finished() const { return finished_; }
  bool Running() const { return running_; }
  // The job running on this thread now, or none.
  static JobFiber* Current();

 private:
  struct Context;
  static void Enter();
  void SwitchIn();
  void SwitchOut();
  void CheckNoExceptionInFlight() const;

  std::function<void()> body_;
  Context* context_;
  void* stack_ = nullptr;
  std::size_t stackSize_ = 0;
  std::exception_ptr failure_;
  JobFiber* outer_ = nullptr;  // the job that resumed this one, if any
  bool running_ = false;
  bool finished_ = false;
  bool unwinding_ = false;  // given up: the next wait throws Unwinding
};

}  // namespace tavrix::platform
