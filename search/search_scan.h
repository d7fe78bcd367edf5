// The scan of the installer search and the opening of one item, apart from any window.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "search/search_list.h"

namespace tavrix {

// Tests the items in order, calling onResult after each; ends before the next item
// once stop is set. Returns false when stopped. Touches no list, so it can run on a
// thread of its own while the window applies the results (SearchList::SetResult).
bool ScanSearchItems(const std::vector<UntestedItem>& items, std::int64_t bufferSize,
                     const std::atomic<bool>& stop,
                     const std::function<void(std::size_t index, bool installer)>& onResult);

enum class SearchOpenAction { OpenInstaller, OpenUnrecognised, Beep };

// OpenSearchItem: tests an untested item first (counting an installer found), then
// says what the main window should do; while it is busy, only a beep.
SearchOpenAction OpenSearchItem(SearchList& list, std::size_t index, bool mainWindowBusy,
                                std::int64_t bufferSize);

}  // namespace tavrix
