// Runs the stand-in unpacker as the program does: one command-line text, split by the
// unpacker's quoting rules, started through the process layer.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

struct UnpackerRun {
  std::string output;
  int exitCode = -1;
};

// `tail` is the text after the unpacker's file name, e.g. ` -v -a "<installer>"`.
UnpackerRun RunStandIn(const std::string& tail);
// Runs a program of the build's bin folder with these arguments, output and errors caught.
UnpackerRun RunTool(const std::string& program, std::vector<std::string> args);

// The stand-in's tests work in the shared private folders, with the shared file helpers.
using tavrix::test::ReadFile;
using tavrix::test::TempFolder;
using tavrix::test::WriteFile;

std::string Sample(const std::string& name);
// Replaces every <W> by the folder text and <S> by the samples folder.
std::string Expand(std::string text, const std::string& work);
