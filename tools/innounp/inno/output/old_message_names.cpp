/*
 * Supplies the message names of two older compiler generations from one merged table. Each row's
 * mask says which generations' blocks hold that message. Filtering the rows in table order gives
 * the names in the order a block of that generation stores its messages. The generation is
 * recognized from the message count alone, so a block of either generation is named correctly only
 * when its count matches exactly.
 */
#include "innounp/inno/output/old_message_names.h"

namespace tavrix::inno {

namespace {

// The message counts of 4.0 blocks and of 4.1.4 to 4.2 blocks. They are the only test of
// generation and also size the result's reservation.
constexpr std::size_t kCount40 = 194, kCount414 = 204;

// One row of the merged table, in the stored order shared by both generations.
struct Name {
  // Points at a string literal of static storage, so the string_views returned stay valid after
  // the call.
  const char* name;
  // Used as a bit mask: bit 1 for 4.0 and bit 2 for 4.1.4 to 4.2, so 3 sets both and one AND
  // selects a row.
  unsigned in;  // 1: in 4.0's blocks, 2: in those of 4.1.4 to 4.2, 3: in both
};

// Every name in stored order. From 4.1.4 the directory pages gained a browse dialog of
// their own; SelectDirectory, SelectDirLabel and SelectStartMenuFolderLabel went.
constexpr Name kNames[] = {
    {"AboutSetupMenuItem", 3}, {"AboutSetupMessage", 3}, {"AboutSetupNote", 3}, {"AboutSetupTitle", 3},
    {"AdminPrivilegesRequired", 3}, {"BadDirName32", 3}, {"BadGroupName", 3}, {"BeveledLabel", 3},
    {"BrowseDialogLabel", 2}, {"BrowseDialogTitle", 2}, {"ButtonBack", 3}, {"ButtonBrowse", 3},
    {"ButtonCancel", 3}, {"ButtonFinish", 3}, {"ButtonInstall", 3}, {"ButtonNewFolder", 2},
    {"ButtonNext", 3}, {"ButtonNo", 3}, {"ButtonNoToAll", 3}, {"ButtonOK", 3},
    {"ButtonWizardBrowse", 2}, {"ButtonYes", 3}, {"ButtonYesToAll", 3}, {"CannotContinue", 3},
    {"ChangeDiskTitle", 3}, {"ClickFinish", 3}, {"ClickNext", 3}, {"CompactInstallation", 3},
    {"ComponentSize1", 3}, {"ComponentSize2", 3}, {"ComponentsDiskSpaceMBLabel", 3},
    {"ConfirmDeleteSharedFile2", 3}, {"ConfirmDeleteSharedFileTitle", 3}, {"ConfirmTitle", 3},
    {"ConfirmUninstall", 3}, {"CustomInstallation", 3}, {"DirDoesntExist", 3},
    {"DirDoesntExistTitle", 3}, {"DirExists", 3}, {"DirExistsTitle", 3}, {"DirNameTooLong", 2},
    {"DiskSpaceMBLabel", 3}, {"DiskSpaceWarning", 3}, {"DiskSpaceWarningTitle", 3},
    {"EntryAbortRetryIgnore", 3}, {"ErrorChangingAttr", 3}, {"ErrorCopying", 3},
    {"ErrorCreatingDir", 3}, {"ErrorCreatingTemp", 3}, {"ErrorExecutingProgram", 3},
    {"ErrorFunctionFailed", 3}, {"ErrorFunctionFailedNoCode", 3},
    {"ErrorFunctionFailedWithMessage", 3}, {"ErrorIniEntry", 3}, {"ErrorInternal2", 3},
    {"ErrorOpeningReadme", 3}, {"ErrorReadingExistingDest", 3}, {"ErrorReadingSource", 3},
    {"ErrorRegCreateKey", 3}, {"ErrorRegisterServer", 3}, {"ErrorRegisterTypeLib", 3},
    {"ErrorRegOpenKey", 3}, {"ErrorRegSvr32Failed", 3}, {"ErrorRegWriteKey", 3},
    {"ErrorRenamingTemp", 3}, {"ErrorReplacingExistingFile", 3}, {"ErrorRestartingComputer", 3},
    {"ErrorRestartReplace", 3}, {"ErrorTitle", 3}, {"ErrorTooManyFilesInDir", 3},
    {"ExistingFileNewer", 3}, {"ExistingFileReadOnly", 3}, {"ExitSetupMessage", 3},
    {"ExitSetupTitle", 3}, {"FileAbortRetryIgnore", 3}, {"FileAbortRetryIgnore2", 3},
    {"FileExists", 3}, {"FileNotInDir2", 3}, {"FinishedHeadingLabel", 3}, {"FinishedLabel", 3},
    {"FinishedLabelNoIcons", 3}, {"FinishedRestartLabel", 3}, {"FinishedRestartMessage", 3},
    {"FullInstallation", 3}, {"GroupNameTooLong", 2}, {"IncorrectPassword", 3},
    {"InfoAfterClickLabel", 3}, {"InfoAfterLabel", 3}, {"InfoBeforeClickLabel", 3},
    {"InfoBeforeLabel", 3}, {"InformationTitle", 3}, {"InstallingLabel", 3}, {"InvalidDirName", 2},
    {"InvalidDrive", 3}, {"InvalidGroupName", 2}, {"InvalidPath", 3}, {"LastErrorMessage", 3},
    {"LdrCannotCreateTemp", 3}, {"LdrCannotExecTemp", 3}, {"LicenseAccepted", 3}, {"LicenseLabel", 3},
    {"LicenseLabel3", 3}, {"LicenseNotAccepted", 3}, {"MustEnterGroupName", 3}, {"NewFolderName", 2},
    {"NoIconsCheck", 3}, {"NoProgramGroupCheck2", 3}, {"NoRadio", 3}, {"NotOnThisPlatform", 3},
    {"NoUninstallWarning", 3}, {"NoUninstallWarningTitle", 3}, {"OnlyAdminCanUninstall", 3},
    {"OnlyOnThisPlatform", 3}, {"PasswordEditLabel", 3}, {"PasswordLabel1", 3}, {"PasswordLabel3", 3},
    {"PathLabel", 3}, {"PowerUserPrivilegesRequired", 3}, {"PreparingDesc", 3},
    {"PreviousInstallNotCompleted", 3}, {"ReadyLabel1", 3}, {"ReadyLabel2a", 3}, {"ReadyLabel2b", 3},
    {"ReadyMemoComponents", 3}, {"ReadyMemoDir", 3}, {"ReadyMemoGroup", 3}, {"ReadyMemoTasks", 3},
    {"ReadyMemoType", 3}, {"ReadyMemoUserInfo", 3}, {"RunEntryExec", 3}, {"RunEntryShellExec", 3},
    {"SelectComponentsDesc", 3}, {"SelectComponentsLabel2", 3}, {"SelectDirBrowseLabel", 2},
    {"SelectDirDesc", 3}, {"SelectDirectory", 1}, {"SelectDirectoryLabel", 3}, {"SelectDirLabel", 1},
    {"SelectDirLabel3", 2}, {"SelectDiskLabel2", 3}, {"SelectLanguageLabel", 3},
    {"SelectLanguageTitle", 3}, {"SelectStartMenuFolderBrowseLabel", 2},
    {"SelectStartMenuFolderDesc", 3}, {"SelectStartMenuFolderLabel", 1},
    {"SelectStartMenuFolderLabel3", 2}, {"SelectTasksDesc", 3}, {"SelectTasksLabel2", 3},
    {"SetupAborted", 3}, {"SetupAppRunningError", 3}, {"SetupAppTitle", 3}, {"SetupFileCorrupt", 3},
    {"SetupFileCorruptOrWrongVer", 3}, {"SetupFileMissing", 3}, {"SetupLdrStartupMessage", 3},
    {"SetupWindowTitle", 3}, {"SharedFileNameLabel", 3}, {"SharedFileLocationLabel", 3},
    {"ShowReadmeCheck", 3}, {"SourceDoesntExist", 3}, {"SourceIsCorrupted", 3},
    {"StatusCreateDirs", 3}, {"StatusCreateIcons", 3}, {"StatusCreateIniEntries", 3},
    {"StatusCreateRegistryEntries", 3}, {"StatusExtractFiles", 3}, {"StatusRegisterFiles", 3},
    {"StatusRollback", 3}, {"StatusSavingUninstall", 3}, {"StatusRunProgram", 3},
    {"StatusUninstalling", 3}, {"ToUNCPathname", 3}, {"UninstallAppFullTitle", 3},
    {"UninstallAppTitle", 3}, {"UninstallDataCorrupted", 3}, {"UninstalledAll", 3},
    {"UninstalledAndNeedsRestart", 3}, {"UninstalledMost", 3}, {"UninstallAppRunningError", 3},
    {"UninstallNotFound", 3}, {"UninstallOpenError", 3}, {"UninstallStatusLabel", 3},
    {"UninstallUnknownEntry", 3}, {"UninstallUnsupportedVer", 3}, {"UserInfoDesc", 3},
    {"UserInfoName", 3}, {"UserInfoNameRequired", 3}, {"UserInfoOrg", 3}, {"UserInfoSerial", 3},
    {"WelcomeLabel1", 3}, {"WelcomeLabel2", 3}, {"WinVersionTooHighError", 3},
    {"WinVersionTooLowError", 3}, {"WizardInfoAfter", 3}, {"WizardInfoBefore", 3},
    {"WizardInstalling", 3}, {"WizardLicense", 3}, {"WizardPassword", 3}, {"WizardPreparing", 3},
    {"WizardReady", 3}, {"WizardSelectDir", 3}, {"WizardSelectComponents", 3},
    {"WizardSelectProgramGroup", 3}, {"WizardSelectTasks", 3}, {"WizardUninstalling", 3},
    {"WizardUserInfo", 3}, {"YesRadio", 3},
};

}  // namespace

// Returns the names for count 194 or 204, and an empty vector for any other count. The result's
// length is the number of table rows with the chosen bit, and it is not compared with count here.
std::vector<std::string_view> OldMessageNames(std::size_t count) {
  // 194 maps to bit 1 and 204 to bit 2; any other count gives 0, which selects no generation.
  const unsigned generation = count == kCount40 ? 1 : count == kCount414 ? 2 : 0;
  std::vector<std::string_view> names;
  // An unknown count returns before any table work.
  if (!generation) return names;
  names.reserve(count);
  // Table order is kept and rows of the other generation are skipped. For 194, SelectDirectory is
  // included and BrowseDialogLabel is left out; for 204 it is the other way round.
  for (const Name& n : kNames)
    if (n.in & generation) names.emplace_back(n.name);
  // The views point into the static table's literals, not into copies.
  return names;
}

}  // namespace tavrix::inno
