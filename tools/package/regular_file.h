// Opening input files without ever blocking on a FIFO or a device planted in their place.
#pragma once
#include <cstdint>
#include <string>

namespace tavrix::package {

// A read-only descriptor of the regular file at `path`, or -1 with `error` the reason
// ("Is a directory", "Not a regular file", or the system's text).
int OpenRegularFile(const std::string& path, std::string& error);

// The whole regular file at `path`; false with `error` the reason.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error);

// Reads exactly `size` bytes at `offset`; false when the file ends early or fails.
bool ReadExactly(int fd, std::uint64_t offset, char* buffer, std::size_t size);

}  // namespace tavrix::package
