// tavrix-cli against the same logic run in this process (the window's own results), its
// JSON, its exit codes, bad input, and Ctrl+C in the middle of an extraction.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <algorithm>
#include <regex>
#include <thread>

#include "app/extraction_run.h"
#include "app/open_pipeline.h"
#include "app/script_views.h"
#include "cli/json_text.h"
#include "cli_process.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "extract/section_dump_writers.h"
#include "platform/folders.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"
#include "script/code_section.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using test::CliProcess;
using test::CliRun;

// The sample installer and the build's binary folder come from build macros; kBin ends with a
// slash so program names can be appended directly.
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";

class QuietMessages final : public MessagePort {
 public:
  // Answers every dialog without a user: 4 when the request shows choices, otherwise
  // MsgResult::No.
  int MsgDlg(const MessageRequest& request) override { return request.showChoices ? 4 : MsgResult::No; }
};

// Drops every status and progress update and reports zero for both position and maximum.
class QuietProgress final : public ProgressPort {
 public:
  void SetStatusText(int, const std::string&) override {}
  void SetProgressMax(std::int64_t) override {}
  void SetProgressPosition(std::int64_t) override {}
  std::int64_t ProgressPosition() const override { return 0; }
  std::int64_t ProgressMax() const override { return 0; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}
};

// The demo opened in this process as the window opens it, with the ports a window
// would have; its results are what the front end must print.
class Opened {
 public:
  // Builds the state as the window does before an open: program folder and unpacker from the build
  // folder, a work folder with a trailing separator, and embedded files off to match the front
  // end. The runner is made here, after every port it refers to has been constructed; because it
  // is declared after them, it is also destroyed first.
  explicit Opened(const fs::path& work, const std::string& installer = kDemo) {
    state.ProgramFolder = kBin;
    state.UnpackerFileName = "innounp.exe";
    state.WorkFolder = (work / "").string();
    fs::create_directories(work);
    settings.ProcessEmbeddedFiles = false;  // the front end's default, --embedded asks for them
    runner = std::make_unique<UnpackerRunner>(OpenRunnerEnvironment(state, settings), texts,
                                              RunnerPorts{messages, log, progress, events});
    OpenPipeline pipeline({state, texts, settings, *runner, messages, progress, pump, clock, events, list, icons,
                           recent, window});
    // opened holds the pipeline's result; each test asserts it before comparing outputs.
    opened = pipeline.OpenInstaller(installer, OpenEntry::StartUp);
  }

  // The terminal shows [Registry] and [INI] with the folders of a default Windows.
  std::string View(const std::string& kind) {
    ViewFolderChoice choice;
    choice.windowsForm = true;
    if (kind == "script") return ScriptView(state.Script).text;
    if (kind == "registry") return RegistryView(state.Script, choice, texts).text;
    if (kind == "ini") return IniView(state.Script, choice, texts).text;
    const CodeSectionInputs inputs{state.UnpackerFileName, state.LoadedInstaller, state.WorkFolder,
                                   DecompileSetup{state.ProgramFolder, kDecompileTimeLimitMs, &state.StopFlag}};
    return DecompileCode(inputs, [&](const std::string& c) { return runner->RunUnpacker(c, false); }, events, texts)
        .text;
  }

  // The window's extraction job of every file, with or without the [Registry] and [INI] dumps.
  void Extract(const fs::path& folder, bool dumps) {
    ExtractionJobRequest request;
    // The destination is given with a trailing separator.
    request.input.folder = (folder / "").string();
    request.input.installer = kDemo;
    request.input.workFolder = state.WorkFolder;
    request.input.unpacker = state.UnpackerFileName;
    request.input.noneText = NoneText(texts.Get("ExtractLbl8"));
    request.codePage = "UTF-8";
    // One flag sets both dumps, matching the front end's --dump registry,ini in the extraction
    // test.
    request.dumpRegistry = request.dumpIni = dumps;
    request.endAction = 4;
    DumpInputs inputs;
    inputs.constants.customMessages = &state.Script.CustomMessageStore;
    inputs.constants.languageNames = state.Script.LanguageNames;
    // The dumps get the script's custom messages and language names for its constants; the code
    // dump is marked not available.
    request.dumps = ScriptSectionDumps(state.Script, inputs, CodeDumpNotAvailable);
    NullExtractionWindow frame;
    // The frame is a null window, so the job runs with no user interface.
    ExtractionJobContext context{state, texts,  messages, progress, clock, pump, list, frame,
                                 OpenRunnerEnvironment(state, settings), log, events};
    RunExtractionJob(request, context);
  }

  AppState state;
  MainSettings settings;
  LanguageTexts texts;
  FileList list;
  QuietMessages messages;
  QuietProgress progress;
  NullLog log;
  NullPump pump;
  SystemClock clock;
  platform::PollEvents events;
  TypeIconIndex icons;
  RecentFiles recent;
  NullOpenWindow window;
  std::unique_ptr<UnpackerRunner> runner;
  bool opened = false;
};

class Cli : public tavrix::test::CliFolderTest {
 protected:
  // Each CLI run gets TMPDIR set to root_/tmp, so an empty folder there means every run removed
  // its work area; the in-process window works in root_/work and is not counted.
  bool WorkAreaEmpty() const { return fs::is_empty(root_ / "tmp"); }

  // Whether text parses as JSON (python3's reader); skips the check without python3.
  bool JsonParses(const std::string& text) {
    // Without python3 the check returns true, so the JSON tests still run on a host that lacks it.
    if (std::system("python3 -c '' 2>/dev/null") != 0) return true;
    const fs::path file = root_ / "out.json";
    std::ofstream(file, std::ios::binary) << text;
    // The file is passed as argv[1] and read in binary mode; exit status 0 means json.load
    // accepted it.
    const std::string command = "python3 -c 'import json,sys; json.load(open(sys.argv[1], \"rb\"))' '" +
                                file.string() + "'";
    return std::system(command.c_str()) == 0;
  }
};

std::string WithLineEnd(std::string text) {
  // The CLI's output ends with a newline, so one is added only where the view text lacks it; empty
  // text stays empty.
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

TEST_F(Cli, EachViewPrintsWhatTheWindowShows) {
  Opened window(root_ / "work");
  ASSERT_TRUE(window.opened);
  for (const std::string kind : {"script", "registry", "ini", "code"}) {
    const CliRun run = Run({kind, kDemo});
    EXPECT_EQ(run.exitCode, 0) << kind << ": " << run.err;
    EXPECT_EQ(run.out, WithLineEnd(window.View(kind))) << kind;
    EXPECT_EQ(run.err, "") << kind;
  }
  // Checked once all four runs have ended.
  EXPECT_TRUE(WorkAreaEmpty());
}

std::string ListText(const FileList& list) {
  std::string text;
  for (std::size_t row = 0; row < list.Count(); ++row)
    text += std::string(list.Caption(row)) + "\t" + std::string(list.Name(row)) + "\t" + list.ByteSizeText(row) +
            "\t" + list.DateText(row) + "\t\n";
  return text;
}

TEST_F(Cli, ListPrintsTheWindowsRowsAsTextAndAsJson) {
  Opened window(root_ / "work");
  ASSERT_TRUE(window.opened);
  const std::string expected = ListText(window.list);
  const CliRun text = Run({"list", kDemo});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, expected);

  const CliRun json = Run({"list", "--json", kDemo});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_TRUE(JsonParses(json.out)) << json.out;
  // Without --slashes the paths keep backslashes, which JSON writes doubled.
  EXPECT_NE(json.out.find(R"({"path": "{app}\\docs\\manual.txt", "folder": "{app}\\docs", "name": "manual.txt", "size": 58,)"),
            std::string::npos)
      << json.out;
}

// Every document: the schema first, numbers as numbers, null for what is unknown; one file
// count, the window's, in info, list and search; times in ISO 8601; paths in one form.
TEST_F(Cli, JsonDocumentsShareOneSchemaAndOneFileCount) {
  Opened window(root_ / "work");
  ASSERT_TRUE(window.opened);
  // The window's row count, followed by a comma in both info and list, ties the documents to one
  // file count.
  const std::string count = "\"fileCount\": " + std::to_string(window.list.Count());
  const CliRun info = Run({"info", "--json", kDemo}), list = Run({"list", "--json", "--slashes", kDemo}),
               components = Run({"components", "--json", kDemo}),
               search = Run({"search", "--json", std::string(TAVRIX_SAMPLES_DIR)});
  for (const CliRun* run : {&info, &list, &components, &search}) {
    EXPECT_EQ(run->exitCode, 0) << run->err;
    // rfind at position 0 returns 0 only when the text starts with the schema field.
    EXPECT_EQ(run->out.rfind("{\"schema\": 1,", 0), 0u) << run->out;
    EXPECT_TRUE(JsonParses(run->out)) << run->out;
    // No value may be the string "-"; what is unknown has to be null.
    EXPECT_EQ(run->out.find("\"-\""), std::string::npos) << run->out;
  }
  for (const char* part : {"\"encryptedFiles\": 0,", "\"diskSlices\": 1,", "\"compiledCodeBytes\": 934,"})
    EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
  EXPECT_NE(info.out.find(count + ","), std::string::npos) << info.out;
  EXPECT_NE(list.out.find(count + ","), std::string::npos) << list.out;
  EXPECT_NE(components.out.find("\"language\": \"en\""), std::string::npos) << components.out;

  // With --slashes no path or folder holds a backslash, and times are UTC ending in Z. The number
  // of matches must equal the window's rows, so every row carries all six fields in this order.
  const std::regex row(R"(\{"path": "[^"\\]+", "folder": "[^"\\]*", "name": "[^"]+", "size": \d+, )"
                       R"("time": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", "encrypted": (true|false)\})");
  const auto rows = std::distance(std::sregex_iterator(list.out.begin(), list.out.end(), row), std::sregex_iterator());
  EXPECT_EQ(static_cast<std::size_t>(rows), window.list.Count()) << list.out;
  EXPECT_NE(list.out.find(R"({"path": "install_script.iss", "folder": "", "name": "install_script.iss")"),
            std::string::npos);
  EXPECT_NE(list.out.find(R"({"path": "{app}/docs/manual.txt", "folder": "{app}/docs",)"), std::string::npos);

  // JsonString escapes kDemo the way the CLI does, so the exact entry can be searched for.
  const std::string demo = "{\"path\": " + cli::JsonString(kDemo) +
                           ", \"version\": \"5.5.0\", \"unicode\": false, \"application\": \"Tavrix Demo 1.5\", " + count + "}";
  EXPECT_NE(search.out.find(demo), std::string::npos) << search.out;
  std::vector<std::size_t> places;
  for (const char* name : {"bundle.exe", "demo.exe", "encrypted.exe", "split-0.bin"})
    places.push_back(search.out.find(std::string(TAVRIX_SAMPLES_DIR) + "/" + name));
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << search.out;
  // A name that is not found gives npos, the largest value, which would still sort last; counting
  // npos catches that.
  EXPECT_EQ(std::count(places.begin(), places.end(), std::string::npos), 0) << search.out;
}

// [Registry] and [INI] read as on Windows after the installation, never with the host's
// home folder; with --dest, as the extraction's dump for that folder.
TEST_F(Cli, RegistryAndIniReadAsWindowsUnlessGivenAFolder) {
  const CliRun registry = Run({"registry", kDemo}), ini = Run({"ini", kDemo});
  EXPECT_EQ(registry.exitCode, 0) << registry.err;
  // Registry lines end in CRLF and have their backslashes doubled.
  EXPECT_NE(registry.out.find(R"("InstallPath"="C:\\Program Files (x86)\\Tavrix Demo")" "\r\n"), std::string::npos)
      << registry.out;
  for (const char* part : {";File:C:\\Windows\\tavrixdemo.ini", "Home=C:\\Program Files (x86)\\Tavrix Demo\r\n"})
    EXPECT_NE(ini.out.find(part), std::string::npos) << part << "\n" << ini.out;
  const std::string home = platform::HomeFolder();
  // Neither view may name the host's home folder.
  for (const CliRun* run : {&registry, &ini}) EXPECT_EQ(run->out.find(home), std::string::npos) << run->out;

  const fs::path dest = root_ / "dest";
  const CliRun extract = Run({"extract", "--dump", "registry", "-o", dest.string(), kDemo});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  const CliRun placed = Run({"registry", "--dest", dest.string(), kDemo});
  EXPECT_EQ(placed.exitCode, 0) << placed.err;
  // With --dest the registry view must equal, byte for byte, the dump.reg that the extraction
  // wrote to that folder.
  EXPECT_EQ(placed.out, CliProcess::ReadFile(dest / "dump.reg"));
  EXPECT_TRUE(WorkAreaEmpty());
}

// The list of an installer with encrypted files carries the detection's marks, on exactly
// the files the installer encrypts.
// The script's texts an installer supplies reach a terminal without their control
// characters: an escape in a component's description or the application's name is shown as "?".
TEST_F(Cli, TextsFromTheScriptReachTheTerminalWithoutControlCharacters) {
  const fs::path package = root_ / "package";
  tavrix::test::WriteFile(package / "files/{app}/a.txt", "a");
  // AppName carries an escape sequence, and the component description carries one ended by a BEL;
  // tavrix-pack turns this package into an installer.
  tavrix::test::WriteFile(package / "install_script.iss",
                          "[Setup]\r\nAppName=Red\x1b[31mApp\r\nAppVersion=1\r\n\r\n"
                          "[Components]\r\nName: \"main\"; Description: \"Main\x1b]0;title\x07 files\"\r\n");
  tavrix::test::WriteFile(package / "package.txt",
                          "version=5.5.0\nunicode=yes\nscript=install_script.iss\nfiles=files\n");
  const fs::path installer = root_ / "texts.exe";
  const std::string pack = kBin + "tavrix-pack '" + (package / "package.txt").string() + "' '" + installer.string() +
                           "' > /dev/null";
  ASSERT_EQ(std::system(pack.c_str()), 0);
  for (const char* command : {"components", "info"}) {
    const CliRun run = Run({command, installer.string()});
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.err;
    // find_first_of with ESC and BEL fails if either byte reached stdout.
    EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << command << "\n" << run.out;
  }
  // ESC and BEL each become "?", and the rest of the description stays.
  EXPECT_NE(Run({"components", installer.string()}).out.find("Main?]0;title? files"), std::string::npos);
}

TEST_F(Cli, ListMarksTheEncryptedFiles) {
  const std::string encrypted = std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe";
  const CliRun run = Run({"list", encrypted});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream rows(run.out);
  int marked = 0, plain = 0;
  for (std::string row; std::getline(rows, row);) {
    const bool secret = row.find("{app}\\secret\\") == 0 || row.find(".key\t") != std::string::npos;
    const bool mark = row.size() >= 10 && row.compare(row.size() - 10, 10, "\tencrypted") == 0;
    EXPECT_EQ(mark, secret) << row;
    (mark ? marked : plain) += 1;
  }
  // Both counts must be above zero, so a list with every file marked, or none, fails.
  EXPECT_GT(marked, 0);
  EXPECT_GT(plain, 0);
}

// A Unicode installer is said to be one, once; its version stands alone in the JSON.
TEST_F(Cli, InfoNamesAUnicodeBuildOnce) {
  const std::string encrypted = std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe";
  const CliRun text = Run({"info", encrypted});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  // The text form names the build "(Unicode)" once; the JSON keeps the version and a unicode
  // boolean apart.
  EXPECT_NE(text.out.find("Inno Setup: 5.5.0 (Unicode)\n"), std::string::npos) << text.out;
  const CliRun json = Run({"info", "--json", encrypted});
  EXPECT_NE(json.out.find("\"version\": \"5.5.0\", \"unicode\": true"), std::string::npos) << json.out;
}

TEST_F(Cli, InfoAndComponentsGiveJsonThatParses) {
  const CliRun info = Run({"info", "--json", kDemo});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_TRUE(JsonParses(info.out)) << info.out;
  for (const char* part : {"\"version\": \"5.5.0\"", "\"languages\": [\"en\", \"ru\"]", "\"registry\": true",
                           "\"application\": \"Tavrix Demo 1.5\"", "\"signature\": \"Unsigned\""})
    EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
  const CliRun components = Run({"components", "--json", kDemo});
  EXPECT_EQ(components.exitCode, 0) << components.err;
  EXPECT_TRUE(JsonParses(components.out)) << components.out;
  const CliRun search = Run({"search", "--json", std::string(TAVRIX_SAMPLES_DIR)});
  EXPECT_EQ(search.exitCode, 0) << search.err;
  EXPECT_TRUE(JsonParses(search.out)) << search.out;
  EXPECT_NE(search.out.find(kDemo), std::string::npos) << search.out;
}

// Real installers: the list and the script are the window's, byte for byte.
TEST_F(Cli, RealInstallersListAndScriptAsTheWindowDoes) {
  const fs::path corpus = fs::path(TAVRIX_SOURCE_DIR) / "../shared/real-installers";
  // Skipped, not failed, where the corpus folder is absent.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real installers at " << corpus;
  std::vector<fs::path> installers;
  for (const auto& entry : fs::directory_iterator(corpus))
    if (entry.path().extension() == ".exe") installers.push_back(entry.path());
  // Sorted so that the order of the runs does not depend on the directory's iteration order.
  std::sort(installers.begin(), installers.end());
  for (const fs::path& installer : installers) {
    const std::string name = installer.filename().string();
    // Each installer is opened in its own work folder under root_, apart from the CLI's area.
    Opened window(root_ / ("work-" + name), installer.string());
    ASSERT_TRUE(window.opened) << name;
    const CliRun list = Run({"list", installer.string()});
    EXPECT_EQ(list.exitCode, 0) << name << ": " << list.err;
    EXPECT_EQ(list.out, ListText(window.list)) << name;
    const CliRun script = Run({"script", installer.string()});
    EXPECT_EQ(script.exitCode, 0) << name << ": " << script.err;
    EXPECT_EQ(script.out, WithLineEnd(window.View("script"))) << name;
  }
  EXPECT_TRUE(WorkAreaEmpty());
}

// The job of the window and the front end's extract leave the same files, byte for byte:
// with dumps after the whole open, and without them after an open of the details alone.
TEST_F(Cli, ExtractLeavesWhatTheWindowsJobLeaves) {
  Opened window(root_ / "work");
  ASSERT_TRUE(window.opened);
  for (const bool dumps : {true, false}) {
    SCOPED_TRACE(dumps ? "with dumps" : "plain");
    const fs::path windowOut = root_ / (dumps ? "window-dumps" : "window"), cliOut = root_ / (dumps ? "cli-dumps" : "cli");
    window.Extract(windowOut, dumps);
    std::vector<std::string> args{"extract", "-o", cliOut.string(), kDemo};
    // --dump goes before the last argument, the installer.
    if (dumps) args.insert(args.end() - 1, {"--dump", "registry,ini"});
    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::size_t files = 0, cliFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(windowOut)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const fs::path twin = cliOut / fs::relative(entry.path(), windowOut);
      ASSERT_TRUE(fs::exists(twin)) << twin;
      // The dumps name the folder they were extracted to.
      std::string text = CliProcess::ReadFile(twin);
      const std::string cliFolder = cliOut.string(), windowFolder = windowOut.string();
      // Each occurrence of the CLI's destination is replaced by the window's before the bytes are
      // compared; the search resumes where the replacement starts.
      for (auto at = text.find(cliFolder); at != std::string::npos; at = text.find(cliFolder, at))
        text.replace(at, cliFolder.size(), windowFolder);
      EXPECT_EQ(text, CliProcess::ReadFile(entry.path())) << twin;
    }
    for (const auto& entry : fs::recursive_directory_iterator(cliOut)) cliFiles += entry.is_regular_file();
    // More than ten files shows that a real extraction was compared; equal counts show the CLI
    // wrote no extra file.
    EXPECT_GT(files, 10u);
    EXPECT_EQ(cliFiles, files);
    // dump.reg exists exactly when dumps were asked for.
    EXPECT_EQ(fs::exists(cliOut / "dump.reg"), dumps);
    EXPECT_TRUE(WorkAreaEmpty());
  }
}

TEST_F(Cli, ExitCodesAndMessagesForUsageAndBadInput) {
  const fs::path damaged = root_ / "damaged.exe";
  {
    std::ifstream in(kDemo, std::ios::binary);
    // The demo's first 4000 bytes become the damaged installer.
    std::string head(4000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(damaged, std::ios::binary) << head;
  }
  // Each case gives the arguments, the expected exit code and a piece of stderr: usage errors exit
  // 2, bad input 1, and --version and --help 0.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string onStderr;  // a part of the message
  } cases[] = {
      {{"--version"}, 0, ""},
      {{"extract", "--help"}, 0, ""},
      {{}, 2, "no command"},
      {{"unpack", kDemo}, 2, "unknown command"},
      {{"list", "--bogus", kDemo}, 2, "unknown option"},
      {{"list", "--dump", "ini", kDemo}, 2, "not taken by list"},
      {{"extract", "--dump", "reg", kDemo}, 2, "--dump takes"},
      {{"info"}, 2, "give one installer"},
      {{"list", damaged.string()}, 1, "The installer is damaged"},
      {{"extract", "-o", (root_ / "d").string(), damaged.string()}, 1, "The installer is damaged"},
      {{"list", kBin + "innounp.exe"}, 1, "not an Inno Setup installer"},
      {{"list", (root_ / "missing.exe").string()}, 1, "missing.exe\" does not exist"},
      {{"info", (root_ / "tmp").string()}, 1, "tmp\" is a folder"},
      {{"extract", "--component", "nosuch", "-o", (root_ / "o").string(), kDemo}, 1, "no component nosuch"},
      {{"components", "--language", "xx", kDemo}, 2, "no language xx; its languages: en, ru"},
      {{"search", (root_ / "nosuch").string()}, 1, "no such folder"},
  };
  for (const auto& c : cases) {
    const CliRun run = Run(c.args);
    // The label names the first and the last argument.
    const std::string what = c.args.empty() ? "(none)" : c.args.front() + " " + c.args.back();
    EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err;
    if (c.exitCode != 0) {
      // A failing run must print nothing on stdout.
      EXPECT_EQ(run.out, "") << what;
    }
    // An empty onStderr matches any stderr, since finding "" returns 0.
    EXPECT_NE(run.err.find(c.onStderr), std::string::npos) << what << "\n" << run.err;
  }
  EXPECT_TRUE(WorkAreaEmpty());
}

// A reader that goes away ("tavrix-cli list --json big.exe | head -1") ends the program by
// SIGPIPE as the shell expects, after it has removed its work folder.
TEST_F(Cli, AClosedOutputEndsTheProgramAfterItsCleanUp) {
  // A listing longer than the output's buffer: it is written before the program's end.
  const fs::path package = root_ / "big.exe";
  const std::string pack = kBin + "tavrix-pack --generate '" + package.string() +
                           "' --files 400 --folders 4 --size 16 > /dev/null";
  ASSERT_EQ(std::system(pack.c_str()), 0);
  // The child's stdout has no reader, so the run must end by signal rather than with an exit code.
  CliProcess cli({"list", "--json", package.string()}, root_, {"TMPDIR=" + (root_ / "tmp").string() + "/"},
                 test::Stdout::ClosedPipe);
  const CliRun run = cli.Wait();
  // A run ended by a signal has exitCode -1, which is printed only to help diagnose a failure.
  EXPECT_EQ(run.endSignal, SIGPIPE) << run.exitCode << "\n" << run.err;
  EXPECT_TRUE(WorkAreaEmpty());
}

// An extraction refused before it starts takes back the destination folders it made, and
// only those: a folder that was there before stays.
TEST_F(Cli, ARefusedExtractionLeavesNoFolderItMade) {
  fs::create_directories(root_ / "there");
  // Three destinations: a chain of new folders, a new folder inside an existing one, and the
  // existing folder itself. The unknown component refuses each run; no new folder may remain and
  // "there" must stay.
  for (const fs::path& out : {root_ / "new" / "deep" / "out", root_ / "there" / "out", root_ / "there"}) {
    const CliRun run = Run({"extract", "--component", "nosuch", "-o", out.string(), kDemo});
    EXPECT_EQ(run.exitCode, 1) << out << "\n" << run.err;
    EXPECT_FALSE(fs::exists(root_ / "new")) << out;
    EXPECT_FALSE(fs::exists(root_ / "there" / "out")) << out;
    EXPECT_TRUE(fs::is_directory(root_ / "there")) << out;
  }
  EXPECT_TRUE(WorkAreaEmpty());
}

// An unpacker whose listing holds no file (it read no installer, yet ended well) is a
// failure that is said, not an empty list.
TEST_F(Cli, AListingWithoutFilesIsAFailure) {
  const fs::path program = root_ / "program";
  fs::create_directories(program);
  // A copy of the CLI in a folder of its own, so that its program folder holds the unpacker script
  // below.
  fs::copy_file(kBin + "tavrix-cli", program / "tavrix-cli");
  const fs::path unpacker = program / "innounp.exe";
  // The script prints one version line, lists no file and exits 0.
  std::ofstream(unpacker) << "#!/bin/sh\necho '; Version detected: 5500'\nexit 0\n";
  // owner_all makes the script executable for its owner.
  fs::permissions(unpacker, fs::perms::owner_all);
  const fs::path garbage = root_ / "garbage.exe";
  std::ofstream(garbage, std::ios::binary) << "MZ garbage, then Inno Setup Setup Data (5.5.0) and nothing else";
  for (const bool json : {false, true}) {
    std::vector<std::string> args = {"list", garbage.string()};
    // --json goes right after the command.
    if (json) args.insert(args.begin() + 1, "--json");
    const CliRun run = CliProcess(args, root_, {"TMPDIR=" + (root_ / "tmp").string() + "/"}, test::Stdout::File,
                                  (program / "tavrix-cli").string())
                           .Wait();
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("listed no files"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(WorkAreaEmpty());
}

// Ctrl+C while files are written: exit 130, every file there whole, no temporary file, the
// work folder gone.
TEST_F(Cli, InterruptMidExtractionLeavesNoPartialFile) {
  // 150 files of 1 MiB each, so that the extraction lasts long enough to be interrupted.
  constexpr std::uintmax_t kSize = 1 << 20;
  const fs::path package = root_ / "big.exe";
  const std::string pack = kBin + "tavrix-pack --generate '" + package.string() +
                           "' --files 150 --folders 3 --size " + std::to_string(kSize) + " > /dev/null";
  ASSERT_EQ(std::system(pack.c_str()), 0);
  // Each file's size from the listing: path below the output folder -> bytes.
  std::map<std::string, std::uintmax_t> sizes;
  {
    std::istringstream rows(Run({"list", package.string()}).out);
    for (std::string line; std::getline(rows, line);) {
      std::vector<std::string> cells;
      std::istringstream fields(line);
      for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
      ASSERT_GE(cells.size(), 3u) << line;
      // The first two cells joined give the path below the output folder; backslashes become
      // slashes to match fs::relative on this host.
      std::string path = cells[0] + cells[1];
      std::replace(path.begin(), path.end(), '\\', '/');
      sizes[path] = std::stoull(cells[2]);
    }
  }
  const fs::path out = root_ / "out";
  CliProcess cli({"extract", "-o", out.string(), package.string()}, root_,
                 {"TMPDIR=" + (root_ / "tmp").string() + "/"});
  // Waits for the first file of the run, then presses Ctrl+C.
  auto anyFile = [&] {
    std::error_code error;
    // The error_code overloads keep the scan from throwing while the output folder does not exist
    // yet or changes under the writing child; any error ends the scan as false.
    for (fs::recursive_directory_iterator it(out, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file(error)) return true;
    return false;
  };
  // Polling gives up after 60 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!anyFile() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // polling interval
  ASSERT_TRUE(anyFile()) << "the extraction did not start";
  // SIGINT goes straight to the child's pid, since a child in its own session has no terminal that
  // could send it.
  kill(cli.Pid(), SIGINT);
  const CliRun run = cli.Wait();
  // 130 is 128 plus 2, SIGINT's number: the shell's code for a run stopped by Ctrl+C.
  EXPECT_EQ(run.exitCode, 130) << run.err;
  std::size_t whole = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), out).string();
    // A path the listing lacks would be a temporary or stray file; a size below the listed one
    // would be a partly written file.
    ASSERT_TRUE(sizes.count(path)) << "a file the installer does not hold: " << path;
    EXPECT_EQ(entry.file_size(), sizes[path]) << path;
    ++whole;
  }
  // Fewer than 150 files shows that the signal arrived before the extraction ended.
  EXPECT_LT(whole, 150u) << "the run ended before the stop";
  // The work area must be empty even after the stop.
  EXPECT_TRUE(WorkAreaEmpty());
}

}  // namespace
}  // namespace tavrix
