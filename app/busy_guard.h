// BusyFlag held for the length of one operation: set on entry, cleared on every way out.
#pragma once

namespace tavrix {

class BusyGuard {
 public:
  explicit BusyGuard(bool& busyFlag) : flag_(busyFlag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace tavrix
