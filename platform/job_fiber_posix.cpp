#ifndef _WIN32
#include "platform/job_fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

// AddressSanitizer keeps its own picture of the stack in use; each switch tells it.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_FIBER_ASAN 1
#endif
#endif
#ifdef TAVRIX_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

// Valgrind takes a jump to another stack for a stack overflow unless the stack is known.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define TAVRIX_FIBER_VALGRIND 1
#endif

namespace tavrix::platform {

namespace {

// Jobs show dialogs and fill lists on their stack: room as the main thread's, committed
// only as it is used. One page below it is kept unmapped, so an overflow faults at once.
constexpr std::size_t kStackSize = 8 * 1024 * 1024;

thread_local JobFiber* t_current = nullptr;
thread_local JobFiber* t_starting = nullptr;

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "tavrix: %s\n", what);
  std::abort();
}

}  // namespace

struct JobFiber::Context {
  ucontext_t job;
  ucontext_t caller;
  const void* jobBottom = nullptr;  // the lowest address of the job's own stack
  // What the thread was handling when the job was resumed: the job leaves it as it was.
  std::exception_ptr resumerException;
  int resumerUncaught = 0;
#ifdef TAVRIX_FIBER_ASAN
  void* callerFakeStack = nullptr;
  void* jobFakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
#ifdef TAVRIX_FIBER_VALGRIND
  unsigned valgrindStack = 0;
#endif
};

JobFiber::JobFiber(std::function<void()> body) : body_(std::move(body)), context_(new Context) {}

JobFiber::~JobFiber() {
  if (running_) Broken("a job was destroyed while it ran");
  if (Started() && !finished_) {
    unwinding_ = true;
    try {
      Resume();
    } catch (...) {  // what the job throws on its way out has no one left to tell
    }
  }
  if (stack_) {
#ifdef TAVRIX_FIBER_VALGRIND
    VALGRIND_STACK_DEREGISTER(context_->valgrindStack);
#endif
    munmap(stack_, stackSize_);
  }
  delete context_;
}

JobFiber* JobFiber::Current() { return t_current; }

// On the job's stack, each time it gets the thread.
void JobFiber::SwitchIn() {
#ifdef TAVRIX_FIBER_ASAN
  __sanitizer_finish_switch_fiber(context_->jobFakeStack, &context_->callerBottom, &context_->callerSize);
#endif
}

// On the job's stack, as it hands the thread back.
void JobFiber::SwitchOut() {
#ifdef TAVRIX_FIBER_ASAN
  // A finished job's stack is gone with it: no fake stack is kept for it.
  __sanitizer_start_switch_fiber(finished_ ? nullptr : &context_->jobFakeStack, context_->callerBottom,
                                 context_->callerSize);
#endif
  swapcontext(&context_->job, &context_->caller);
}

void JobFiber::Enter() {
  JobFiber* self = t_starting;
  t_starting = nullptr;
  self->SwitchIn();
  try {
    self->body_();
  } catch (const Unwinding&) {  // given up: its stack is unwound, nothing to report
  } catch (...) {
    self->failure_ = std::current_exception();
  }
  self->finished_ = true;
  // uc_link is not used: the caller's context is the one saved at the last Resume.
  self->SwitchOut();
}

void JobFiber::Resume() {
  if (running_ || finished_) Broken("a job was resumed while it ran or after it ended");
  if (!stack_) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    stackSize_ = kStackSize + page;
    void* memory = mmap(nullptr, stackSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    stack_ = memory;
    mprotect(stack_, page, PROT_NONE);
    char* bottom = static_cast<char*>(stack_) + page;
    context_->jobBottom = bottom;
#ifdef TAVRIX_FIBER_VALGRIND
    context_->valgrindStack = VALGRIND_STACK_REGISTER(bottom, bottom + kStackSize);
#endif
    getcontext(&context_->job);
    context_->job.uc_stack.ss_sp = bottom;
    context_->job.uc_stack.ss_size = kStackSize;
    context_->job.uc_link = nullptr;
    makecontext(&context_->job, &JobFiber::Enter, 0);
    t_starting = this;
  }
  context_->resumerException = std::current_exception();
  context_->resumerUncaught = std::uncaught_exceptions();
  outer_ = t_current;
  t_current = this;
  running_ = true;
#ifdef TAVRIX_FIBER_ASAN
  __sanitizer_start_switch_fiber(&context_->callerFakeStack, context_->jobBottom, kStackSize);
#endif
  swapcontext(&context_->caller, &context_->job);
#ifdef TAVRIX_FIBER_ASAN
  __sanitizer_finish_switch_fiber(context_->callerFakeStack, nullptr, nullptr);
#endif
  running_ = false;
  t_current = outer_;
  context_->resumerException = nullptr;
  if (finished_ && failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// The thread's exception record is shared by every stack on it: a job that left it with
// an exception of its own, caught or unwinding, would hand that to whichever stack runs next.
void JobFiber::CheckNoExceptionInFlight() const {
  if (std::uncaught_exceptions() != context_->resumerUncaught)
    Broken("a job waited while an exception unwound it (a wait in a destructor)");
  if (std::current_exception() != context_->resumerException) Broken("a job waited inside a catch block");
}

void JobFiber::Suspend() {
  if (!running_ || t_current != this) Broken("a job suspended from outside itself");
  CheckNoExceptionInFlight();
  if (unwinding_) throw Unwinding{};
  SwitchOut();
  SwitchIn();
  if (unwinding_) throw Unwinding{};
}

}  // namespace tavrix::platform
#endif
