// A computation run on a thread of its own while the calling thread's event loop keeps
// turning: the window stays responsive through long pure work (a plan of a hundred
// thousand rows, an [INI] dump), which must touch no window and no port.
#pragma once
#include <functional>

#include "core/ports.h"

namespace tavrix::platform {

// Runs work on a worker thread and returns when it is over, letting events run meanwhile;
// what work throws is thrown here. Without a thread or a pipe to spare, work runs here.
void RunOnWorkerThread(EventPort& events, const std::function<void()>& work);

}  // namespace tavrix::platform
