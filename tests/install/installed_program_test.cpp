// `cmake --install` into a fresh prefix, then the installed program started offscreen: it
// finds its helpers in lib/tavrix and its data in share/tavrix, and opens an installer.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/install_layout.h"
#include "core/file_exists.h"
#include "settings/languages_file.h"
#include "settings/shell_integration.h"
#include "settings/web_links.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tavrix;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, pid_t* started = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
  if (started) {
    *started = pid;
    return 0;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first file named name below folder, if any.
std::optional<fs::path> FindBelow(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename() == name) return it->path();
  return std::nullopt;
}

class InstalledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef TAVRIX_INSTALLS_PROGRAM
    GTEST_SKIP() << "the program is not built (no GUI)";
#endif
    ASSERT_FALSE(folder_.Path().empty());
    root_ = folder_.Dir();
    prefix_ = root_ / "prefix";
    ASSERT_EQ(Spawn({TAVRIX_CMAKE_COMMAND, "--install", TAVRIX_BUILD_DIR, "--prefix", prefix_.string()}, {}), 0);
  }
  tavrix::test::TempFolder folder_;
  fs::path root_, prefix_;
};

TEST_F(InstalledProgram, PutsEveryPieceInItsPlaceAndFindsThem) {
  for (const char* file : {"bin/tavrix", "bin/tavrix-cli", "bin/tavrix-thumbnailer", "share/man/man1/tavrix.1.gz", "share/man/man1/tavrix-cli.1.gz",
                           "lib/tavrix/innounp.exe", "lib/tavrix/tavrix-decompile",
                           "lib/tavrix/libdisasm.so", "share/tavrix/Languages.ini", "share/tavrix/Help.html",
                           "share/tavrix/screenshots/main-window.png", "share/tavrix/screenshots/viewer.png",
                           "share/bash-completion/completions/tavrix-cli", "share/zsh/vendor-completions/_tavrix-cli"})
    EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
  const std::string bin = (prefix_ / "bin").string() + "/";
  EXPECT_EQ(HelperFolder(bin, "innounp.exe", [](const std::string& p) { return FileExists(p); }),
            (prefix_ / "lib/tavrix").string() + "/");
  EXPECT_EQ(FindLanguagesFile(LanguageFolders(bin)), (prefix_ / "share/tavrix/Languages.ini").string());
  EXPECT_EQ(FindHelpPage(LanguageFolders(bin)), (prefix_ / "share/tavrix/Help.html").string());
}

// The value of key in a desktop entry; nothing when the key is absent.
std::optional<std::string> EntryValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return std::nullopt;
}

// The desktop entry, the icon and the AppStream metainfo go by the one id the program gives
// the desktop, so software centres, menus and the window's icon find each other. The entry
// offers the program for Windows programs in "Open with" without becoming their default,
// and passes the desktop's own checks where they are installed.
TEST_F(InstalledProgram, DesktopEntryIconAndMetainfoShareOneId) {
  const std::string id = kDesktopId;
  const fs::path entryFile = prefix_ / "share/applications" / (id + ".desktop");
  const fs::path metainfoFile = prefix_ / "share/metainfo" / (id + ".metainfo.xml");
  for (const fs::path& file : {entryFile, metainfoFile, prefix_ / "share/icons/hicolor/scalable/apps" / (id + ".svg")})
    ASSERT_TRUE(fs::exists(file)) << file;

  const std::string entry = ReadAll(entryFile);
  EXPECT_EQ(EntryValue(entry, "Icon"), id);
  EXPECT_EQ(EntryValue(entry, "Exec"), "tavrix %f");
  EXPECT_NE(EntryValue(entry, "MimeType").value_or("").find("application/x-ms-dos-executable;"), std::string::npos);
  EXPECT_FALSE(EntryValue(entry, "Keywords").value_or("").empty());
  const std::string preference = EntryValue(entry, "InitialPreference").value_or("");
  ASSERT_FALSE(preference.empty()) << "without it, desktops rank the entry as high as any other";
  EXPECT_LE(std::stoi(preference), 1);

  // File managers find the thumbnailer by its entry and start it by the name it gives.
  const std::string thumbnailer = ReadAll(prefix_ / "share/thumbnailers/tavrix.thumbnailer");
  EXPECT_EQ(EntryValue(thumbnailer, "Exec"), "tavrix-thumbnailer -s %s %i %o");
  EXPECT_TRUE(fs::exists(prefix_ / "bin" / EntryValue(thumbnailer, "TryExec").value_or("?")));
  EXPECT_NE(EntryValue(thumbnailer, "MimeType").value_or("").find("application/x-ms-dos-executable;"), std::string::npos);

  const std::string metainfo = ReadAll(metainfoFile);
  EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);

  const char* path = std::getenv("PATH");
  const std::string searchPath = path ? path : "";
  if (auto validate = FindProgramOnPath("desktop-file-validate", searchPath)) {
    EXPECT_EQ(Spawn({*validate, entryFile.string()}, {}), 0);
  }
  if (auto appstream = FindProgramOnPath("appstreamcli", searchPath)) {
    EXPECT_EQ(Spawn({*appstream, "validate", "--no-net", metainfoFile.string()}, {}), 0);
  }
}

// The installed program opens the demo installer through the unpacker it finds in
// lib/tavrix. A wrapper in the unpacker's place notes each finished run, so the test
// knows when the open is through (script, details, listing) without guessing a time;
// at close the installer is in the recent files.
TEST_F(InstalledProgram, StartsOffscreenAndOpensAnInstallerWithItsHelpers) {
  const fs::path helpers = prefix_ / "lib/tavrix";
  const fs::path runs = root_ / "runs.txt";
  fs::rename(helpers / "innounp.exe", helpers / "innounp.real");
  std::ofstream(helpers / "innounp.exe") << "#!/bin/sh\n\"" << (helpers / "innounp.real").string()
                                         << "\" \"$@\"\nstatus=$?\necho run >> \"" << runs.string()
                                         << "\"\nexit $status\n";
  fs::permissions(helpers / "innounp.exe", fs::perms::owner_all);

  const fs::path temp = root_ / "tmp";
  fs::create_directories(temp);
  const std::string demo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
  pid_t pid = 0;
  ASSERT_EQ(Spawn({(prefix_ / "bin/tavrix").string(), demo},
                  {"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + temp.string() + "/",
                   "XDG_DATA_HOME=" + (root_ / "data").string(), "XDG_CONFIG_HOME=" + (root_ / "config").string()},
                  &pid),
            0);
  auto runCount = [&] {
    const std::string text = ReadAll(runs);
    return std::count(text.begin(), text.end(), '\n');
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (runCount() < 3 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the program ended before opening the installer";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling interval
  }
  EXPECT_GE(runCount(), 3) << "the installed unpacker did not run for the open";
  // A termination request closes the program the ordinary way: settings saved in the
  // user's configuration folder, never beside the installed program (whose folder is
  // writable here), the work folder removed.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(prefix_ / "bin/tavrix.dat"));
  const std::string settings = ReadAll(root_ / "config/tavrix/tavrix.dat");
  EXPECT_NE(settings.find("0=" + demo), std::string::npos) << settings;
  EXPECT_FALSE(FindBelow(temp, "Tavrix-" + std::to_string(geteuid())).has_value());
}

}  // namespace
