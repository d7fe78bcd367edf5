/*
 * Reads a password as the first line of a file or from the controlling terminal with echo off.
 * Both paths strip trailing CR and LF.
 */
#include "cli/password_source.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

namespace tavrix::cli {

namespace {

// Strips every trailing CR and LF, so "pw\r\n" becomes "pw".
void DropLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace

std::optional<std::string> PasswordFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  // An empty file still yields an empty password, because getline sets only eof and fail there;
  // just a read error (badbit) gives none.
  if (in.bad()) return std::nullopt;
  DropLineEnd(line);
  return line;
}

std::optional<std::string> PasswordFromTerminal(const std::string& prompt) {
  // /dev/tty is used instead of stdin, so the prompt still works when stdin or stdout is
  // redirected.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  termios saved{};
  const bool isTerminal = tcgetattr(tty, &saved) == 0;
  if (!isTerminal) {
    close(tty);
    return std::nullopt;
  }
  termios quiet = saved;
  // TCSAFLUSH also discards anything typed before the prompt appeared.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(tty, TCSAFLUSH, &quiet);
  [[maybe_unused]] ssize_t w = write(tty, prompt.data(), prompt.size());
  std::string line;
  char c = 0;
  while (read(tty, &c, 1) == 1 && c != '\n') line += c;
  // The saved settings come back whether the read ended at a newline or at end of input.
  tcsetattr(tty, TCSAFLUSH, &saved);
  w = write(tty, "\n", 1);
  close(tty);
  DropLineEnd(line);
  return line;
}

}  // namespace tavrix::cli
