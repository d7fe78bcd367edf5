// What the unpacker's test run (-t) found: the files it checked and the damaged ones.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

struct TestReport {
  std::size_t tested = 0;             // "#N path" lines: files checked
  std::vector<std::string> damaged;   // paths inside the installer, in the order found
  std::vector<std::string> critical;  // "Critical error: ..." lines: the run could not go on
};

// Reads the run's output (any line ends). A file is damaged when a line says its source is
// corrupted, or that it is encrypted and no password was given; each path is named once.
TestReport ParseTestOutput(std::string_view output);

}  // namespace tavrix
