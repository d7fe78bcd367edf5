// Runs the stand-in unpacker as the program does: one command-line text, split by the
// unpacker's quoting rules, started through the process layer.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct UnpackerRun {
  std::string output;
  int exitCode = -1;
};

// `tail` is the text after the unpacker's file name, e.g. ` -v -a "<installer>"`.
UnpackerRun RunStandIn(const std::string& tail);
// Runs a program of the build's bin folder with these arguments, output and errors caught.
UnpackerRun RunTool(const std::string& program, std::vector<std::string> args);

// A fresh folder below the system's temporary folder, removed with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }
  // The folder as the program writes it in command lines: with a trailing separator.
  std::string Text() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string Sample(const std::string& name);
// Replaces every <W> by the folder text and <S> by the samples folder.
std::string Expand(std::string text, const std::string& work);
