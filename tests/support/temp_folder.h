// A private folder for one test, removed with everything in it afterwards, and the file
// helpers the tests write and read their files with.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tavrix::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
      text_ = pattern + "/";
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder as the program writes folders: ending with "/". Empty when it could not be made.
  const std::string& Path() const { return text_; }
  // The same folder, to build paths with std::filesystem.
  const std::filesystem::path& Dir() const { return path_; }
  // A path inside the folder.
  std::string operator/(std::string_view relative) const { return text_ + std::string(relative); }

 private:
  std::filesystem::path path_;
  std::string text_;
};

// Writes bytes as the whole file, making its folders first.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Anything under the name, a dangling link too.
inline bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace tavrix::test
