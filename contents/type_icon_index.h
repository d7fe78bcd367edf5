// File-type icon numbers keyed by extension: each new extension gets the next number.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrix {

// Lower-cased (A-Z only) extension of a file name with its dot; empty without one.
std::string LowerExtension(std::string_view name);

class TypeIconIndex {
 public:
  void Clear();
  // Icon number for a file name's type; the first name of a new type appends it.
  int IndexFor(std::string_view name);
  // Extensions in order of their numbers: the GUI fetches one icon per line.
  const std::vector<std::string>& Extensions() const { return extensions_; }
  // The index as "extension:number" lines.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::string> extensions_;
  std::unordered_map<std::string, int> numbers_;
  std::string scratch_;
};

}  // namespace tavrix
