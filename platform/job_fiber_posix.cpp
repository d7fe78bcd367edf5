#ifndef _WIN32
#include "platform/job_fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cassert>
#include <new>
#include <utility>

namespace tavrix::platform {

namespace {

// Jobs show dialogs and fill lists on their stack: room as the main thread's, committed
// only as it is used. One page below it is kept unmapped, so an overflow faults at once.
constexpr std::size_t kStackSize = 8 * 1024 * 1024;

thread_local JobFiber* t_current = nullptr;
thread_local JobFiber* t_starting = nullptr;

}  // namespace

struct JobFiber::Context {
  ucontext_t job;
  ucontext_t caller;
};

JobFiber::JobFiber(std::function<void()> body) : body_(std::move(body)), context_(new Context) {}

JobFiber::~JobFiber() {
  assert(!running_);
  if (stack_) munmap(stack_, stackSize_);
  delete context_;
}

JobFiber* JobFiber::Current() { return t_current; }

void JobFiber::Enter() {
  JobFiber* self = t_starting;
  t_starting = nullptr;
  try {
    self->body_();
  } catch (...) {
    self->failure_ = std::current_exception();
  }
  self->finished_ = true;
  // uc_link is not used: the caller's context is the one saved at the last Resume.
  swapcontext(&self->context_->job, &self->context_->caller);
}

void JobFiber::Resume() {
  assert(!running_ && !finished_);
  if (!stack_) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    stackSize_ = kStackSize + page;
    void* memory = mmap(nullptr, stackSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    stack_ = memory;
    mprotect(stack_, page, PROT_NONE);
    getcontext(&context_->job);
    context_->job.uc_stack.ss_sp = static_cast<char*>(stack_) + page;
    context_->job.uc_stack.ss_size = kStackSize;
    context_->job.uc_link = nullptr;
    makecontext(&context_->job, &JobFiber::Enter, 0);
    t_starting = this;
  }
  outer_ = t_current;
  t_current = this;
  running_ = true;
  swapcontext(&context_->caller, &context_->job);
  running_ = false;
  t_current = outer_;
  if (finished_ && failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void JobFiber::Suspend() {
  assert(running_ && t_current == this);
  swapcontext(&context_->job, &context_->caller);
}

}  // namespace tavrix::platform
#endif
