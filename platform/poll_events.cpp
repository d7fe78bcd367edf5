#ifndef _WIN32
#include "platform/poll_events.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tavrix::platform {

namespace {

// A wait never blocks longer than this, so a caller always gets to look at its state.
constexpr int kLongestWaitMs = 100;

}  // namespace

class PollEvents::Registration final : public EventPort::Watch {
 public:
  Registration(PollEvents& owner, std::uint64_t id) : owner_(owner), id_(id) {}
  ~Registration() override { owner_.entries_.erase(id_); }

 private:
  PollEvents& owner_;
  std::uint64_t id_;
};

std::unique_ptr<EventPort::Watch> PollEvents::Add(Entry entry) {
  const std::uint64_t id = nextId_++;
  entries_.emplace(id, std::move(entry));
  return std::make_unique<Registration>(*this, id);
}

std::unique_ptr<EventPort::Watch> PollEvents::WatchReadable(std::intptr_t handle, std::function<void()> onReady) {
  Entry entry;
  entry.fd = static_cast<int>(handle);
  entry.callback = std::move(onReady);
  return Add(std::move(entry));
}

std::unique_ptr<EventPort::Watch> PollEvents::Every(int intervalMs, std::function<void()> onTick) {
  Entry entry;
  entry.intervalMs = std::max(0, intervalMs);
  entry.due = Clock::now() + std::chrono::milliseconds(entry.intervalMs);
  entry.callback = std::move(onTick);
  return Add(std::move(entry));
}

void PollEvents::WaitForEvents() {
  std::vector<pollfd> fds;
  std::vector<std::uint64_t> fdIds;
  int timeout = kLongestWaitMs;
  const Clock::time_point now = Clock::now();
  for (const auto& [id, entry] : entries_) {
    if (entry.fd >= 0) {
      fds.push_back({entry.fd, POLLIN, 0});
      fdIds.push_back(id);
    } else {
      // Rounded up: a timer less than a millisecond away would otherwise make a wait of
      // none, again and again until it is due.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(entry.due - now).count();
      timeout = std::min<int>(timeout, static_cast<int>(std::max<long long>(0, left)));
    }
  }
  int ready = poll(fds.data(), fds.size(), timeout);
  if (ready < 0 && errno != EINTR) ready = 0;

  // A callback may end any watch, its own included: look each one up again before calling.
  std::vector<std::uint64_t> due;
  for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i)
    if (fds[i].revents != 0) due.push_back(fdIds[i]);
  const Clock::time_point after = Clock::now();
  for (auto& [id, entry] : entries_) {
    if (entry.fd < 0 && entry.due <= after) {
      entry.due = after + std::chrono::milliseconds(entry.intervalMs);
      due.push_back(id);
    }
  }
  for (std::uint64_t id : due) {
    auto found = entries_.find(id);
    if (found == entries_.end()) continue;
    std::function<void()> callback = found->second.callback;  // survives its watch's end
    callback();
  }
}

}  // namespace tavrix::platform
#endif
