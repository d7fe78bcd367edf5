// Reading the tests' recorded files whole, byte for byte.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace tavrix::test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A recorded unpacker listing from tests/data/listing/.
inline std::string ReadListing(const std::string& scenario) {
  return ReadWholeFile(std::string(TAVRIX_TEST_DATA_DIR) + "/listing/" + scenario + ".txt");
}

}  // namespace tavrix::test
