/*
 * Replays recorded unpacker outputs through the runner, each ended normally, with an exit code or
 * by a signal, and checks which messages the runner shows. A row's keys are language keys, or one
 * of three marker texts for messages the test composes itself: an end by signal 9, exit code 3,
 * and a quoted "Error (" line. For every row the raw output must reach the result and the log
 * unchanged, every message must be an unpacker error with OK and Abort buttons, and the outcome
 * must be Failed exactly when a message is expected. The elapsed timer must stop once per message.
 * A last test checks that an installer given for diagnosis that carries a setup-data signature
 * keeps the not-installer message.
 */
#include <gtest/gtest.h>

#include "runner_fixture.h"
#include "unpacker/failure_table.h"

namespace tavrix::test {
namespace {

struct FailureCase {
  const char* name;
  std::string output;
  // An empty list means the run must complete without any message.
  std::vector<std::string> keys;  // messages shown, in order
  // Only these rows pass an installer; the table shows Msg60 turning into Msg46 for the
  // not-installer and access violation outputs.
  bool diagnose = false;          // the run names an installer that is no installer
  // Returned by the environment's isAdministrator; it turns the directory failure from Msg56 into
  // Msg55.
  bool administrator = false;
  // Handed to Replay; empty means the fake unpacker ends normally.
  const char* switches = "";  // how the fake unpacker ends: "--exit C", "--signal S"
};

// The expected text of a run that ended abnormally, in place of a language key.
constexpr char kEndedBySignal9[] = "signal 9";
// The markers are compared with keys by content, so they must differ from every language key.
constexpr char kExitCode3[] = "exit code 3";
// Msg50 with the unpacker's "Error (" line quoted.
constexpr char kQuotedLine[] = "quoted line";

// A listing header and two rows with no failure text: only the end by signal 9 makes this run a
// failure.
const char kHalfListing[] =
    "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n"
    "--------------------------------------\n"
    "       531  2015.03.11 08:27  install_script.iss\n"
    "     12345  2015.03.01 10:20  {app}\\readme.txt\n";

// Shared by two table rows and by the last test, which differ only in the installer given for
// diagnosis.
const char kNotInstaller[] =
    "The setup files are corrupted or made by incompatible version. Maybe it's not an Inno "
    "Setup installation at all.\n(00401234)\n";

// The rows show that messages come in the failure table's order, not the output's (Msg59, Msg53,
// Msg54 for three lines given in the reverse order), and that letter case must match. Text inside
// listing rows, "#N" entry lines and slice paths never counts as a failure.
const FailureCase kCases[] = {
    {"NotInstallerWithoutDiagnosis", kNotInstaller, {"Msg60"}},
    {"NotInstallerDiagnosed", kNotInstaller, {"Msg46"}, true},
    {"VersionNotSupported", "Unpacking failed. This version is not supported.\n", {"Msg57"}},
    {"UnknownSignature",
     "Signature detected: Inno Setup Setup Data (9.9.9). This is not a supported version.\n",
     {"Msg57"}},
    {"SourceCorruptedAndIncorrectPasswordOnce",
     "The source file is corrupted\nWarning: incorrect password\n", {"Msg58"}},
    {"WrongPasswordTwiceRowsFourAndFive",
     "Critical error: Incorrect password specified\nThe source file is corrupted\n"
     "Warning: incorrect password\n",
     {"Msg58", "Msg58"}},
    {"WrongPasswordOnce", "Critical error: Incorrect password specified\n", {"Msg58"}},
    {"NoPassword", "#1 {app}\\a.dll\nfile is encrypted but no password has been specified\n",
     {"Msg59"}},
    {"SourceCorrupted", "#1 {app}\\a.dll\nThe source file is corrupted\n", {"Msg52"}},
    {"MissingSliceHidesUnknownError",
     "Could not find a necessary file\nError (EInOutError) 'x' at address 00401000\n",
     {"Msg53"}},
    {"AccessViolation", "Error (EAccessViolation) 'Access violation' at address 00401000\n",
     {"Msg60"}},
    {"AccessViolationDiagnosed", "Error (EAccessViolation) 'x' at address 00401000\n",
     {"Msg46"}, true},
    {"CannotOpen", "Can not open or read the specified file: \"/x.exe\" : No such file\n",
     {"Msg54"}},
    {"OutOfMemory", "Error (EOutOfMemory) 'Out of memory' at address 00401000\n", {"Msg60"}},
    {"CannotCreateDirectory", "Setup was unable to create the directory \"/out\"\n", {"Msg56"}},
    {"CannotCreateDirectoryAsAdministrator", "Setup was unable to create the directory\n",
     {"Msg55"}, false, true},
    // The installer's checksums failed: it is damaged, whatever the identification says.
    {"SetupFilesCorrupted",
     "Critical error: The setup files are corrupted. Please obtain a new copy of the program.\n",
     {"Msg74"}},
    {"SetupFilesCorruptedDiagnosed",
     "; Version detected: 5500\nCritical error: The setup files are corrupted. Please obtain a new copy of the program.\n",
     {"Msg74"}, true},
    // An unknown error quotes the unpacker's line: it names the cause.
    {"UnknownErrorNamesItsCause", "#1 {app}\\a.txt\r\nError (EConvertError) 'x' at address 00401000\r\n",
     {kQuotedLine}},
    {"FullDiskNamesItsCause",
     "Error (EWriteError) \"Stream write error: /w/install_script.iss: No space left on device\"\n", {kQuotedLine}},
    {"SeveralAlwaysRowsInTableOrder",
     "Can not open or read the specified file: \"/b\"\nCould not find a necessary file\n"
     "file is encrypted but no password has been specified\n",
     {"Msg59", "Msg53", "Msg54"}},
    {"FirstOnlyRowAfterAnotherRowIsSkipped",
     "Critical error: Incorrect password specified\nThe source file is corrupted\n", {"Msg58"}},
    {"EarlierFirstOnlyRowStillApplies",
     "Critical error: Incorrect password specified\nUnpacking failed. This version is not "
     "supported\n",
     {"Msg57", "Msg58"}},
    {"SignatureTriedAnywayIsNoFailure",
     "Signature detected: Inno Setup Setup Data (9.9.9)\nTrying to unpack it as 5.5.0\n", {}},
    {"LetterCaseMatters", "the source file is corrupted\nerror (x)\n", {}},
    // Names in listing rows, after "#N " and in slice paths are data, never failures.
    {"ListedNamesAreData",
     "; Version detected: 5500\n     12345  2015.03.01 10:20  {app}\\Error (1).txt\n"
     "         0  2015.03.01 10:20  {app}\\The source file is corrupted\n",
     {}},
    {"ExtractedNamesAreData",
     "#1 {app}\\The source file is corrupted.txt\n#2 {app}\\Error (2).txt\n"
     "#3 {app}\\Could not find a necessary file\n",
     {}},
    {"SlicePathIsData", "#1 a\nReading slice /d/Error (1)/setup-1.bin\n#2 b\n", {}},
    {"MessageAmongRowsStillCounts",
     "     12345  2015.03.01 10:20  {app}\\Error (1).txt\nError (EAccessViolation) 'x' at address 00401000\n",
     {"Msg60"}},
    // A run without a failure text that ends abnormally is a failure too.
    {"KilledHalfWayThroughTheListing", kHalfListing, {kEndedBySignal9}, false, false, "--signal 9"},
    {"NonZeroExitWithoutFailureText", "#1 {app}\\a.txt\n", {kExitCode3}, false, false, "--exit 3"},
    {"NonZeroExitWithFailureTextShowsThatText",
     "Critical error: The setup files are corrupted. Please obtain a new copy of the program.\n",
     {"Msg74"}, false, false, "--exit 1"},
    {"KilledAfterAFailureTextShowsThatText", "Could not find a necessary file\n", {"Msg53"}, false, false,
     "--signal 9"},
};

// The runner fixture, parameterized over one row of the table.
class FailureRows : public RunnerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureRows, ShowTheirMessagesAndReturnError) {
  const FailureCase& c = GetParam();
  std::string installer;
  // Written before the output recording; rows without diagnose pass an empty installer.
  if (c.diagnose) installer = Recording("MZ no installer here", "setup.exe");
  // Set before the run, so the runner's query sees this row's value.
  environment.isAdministrator = [&] { return c.administrator; };
  const std::string recording = Recording(c.output);

  const RunResult result = Runner().RunUnpacker(Replay(recording, c.switches), false, installer);

  std::vector<std::string> expected;
  for (const std::string& key : c.keys) {
    // No exit code but signal 9, with a status of 128 + 9 = 137; the exit code 3 case passes
    // signal 0 and code 3. Every message ends with Msg51.
    if (key == kEndedBySignal9) expected.push_back(AbnormalEndText(9, 128 + 9) + texts.Get("Msg51"));
    else if (key == kExitCode3) expected.push_back(AbnormalEndText(0, 3) + texts.Get("Msg51"));
    else if (key == kQuotedLine) {
      // From "Error (" up to the first CR or LF, so UnknownErrorNamesItsCause quotes "Error
      // (EConvertError) 'x' at address 00401000" without its "\r".
      const std::size_t at = c.output.find("Error (");
      const std::size_t end = c.output.find_first_of("\r\n", at);
      expected.push_back(texts.Get("Msg50") + "\n\n" + c.output.substr(at, end - at) + texts.Get("Msg51"));
    }
    else expected.push_back(texts.Get(key) + texts.Get("Msg51"));
  }
  // The order counts as well as the texts.
  EXPECT_EQ(messages.Texts(), expected);
  EXPECT_EQ(result.outcome, c.keys.empty() ? RunOutcome::Completed : RunOutcome::Failed);
  // Compared whole, CR LF pairs included: the runner must pass the output on unchanged.
  EXPECT_EQ(result.output, c.output);
  EXPECT_EQ(log.contents, c.output);  // the raw output stays readable
  for (const auto& request : messages.shown) {
    EXPECT_EQ(request.kind, MsgKind::UnpackerError);
    EXPECT_EQ(request.buttons, MsgButton::Ok | MsgButton::Abort);
    // The captions of OK and Abort, in that order.
    EXPECT_EQ(request.captions, (std::vector<std::string>{texts.Get("MsgDlgBtn3"),
                                                          texts.Get("MsgDlgBtn9")}));
  }
  // WrongPasswordTwiceRowsFourAndFive, for example, needs two stops.
  EXPECT_EQ(progress.timerStops, static_cast<int>(c.keys.size()));
}

// The row name becomes the test name, so each name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FailureRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AnInstallerGivenForDiagnosisKeepsTheDamagedMessage) {
  // Unlike the "MZ no installer here" file of the diagnosed rows, this file carries a setup-data
  // signature, so Msg60 stays instead of Msg46.
  const std::string installer = Recording("MZ....Inno Setup Setup Data (5.5.0) (u)", "setup.exe");
  Runner().RunUnpacker(Replay(Recording(kNotInstaller)), false, installer);
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{texts.Get("Msg60") + texts.Get("Msg51")});
}

}  // namespace
}  // namespace tavrix::test
