/*
 * Reads the setup header, whose layout changes from release to release: its texts, the count of
 * each entry kind, and the packed options and enumerated settings. ReadSetupHeader walks the
 * stored fields in order and skips those it does not keep. OptionNames builds, for the same
 * version, the ordered names of the option bits. After those bits are read, settings that older
 * versions kept as options (compression, privileges, wizard style) are derived from them. Every
 * read must stay in step with the stored order, or each later field shifts.
 */
#include "innounp/inno/records/setup_header.h"

#include <algorithm>
#include <string_view>

namespace tavrix::inno {

namespace {

// Before 6.3 the two architecture lists are sets; the first bit ("unknown") has no name
// in the script, and an empty set means any architecture (the compiler's default).
std::string ArchitectureNames(std::uint64_t set) {
  static const char* const kNames[] = {"x86", "x64", "ia64", "arm64"};
  std::string names;
  // Bit 0 is skipped and bit i+1 names kNames[i]. A set of 0b00110 gives "x86 x64", and an empty
  // set gives an empty text.
  for (unsigned i = 0; i < 4; ++i)
    if (set >> (i + 1) & 1) names += (names.empty() ? "" : " ") + std::string(kNames[i]);
  return names;
}

}  // namespace

// Pushes the option names in stored bit order, each only for the releases that store it, so index
// i names bit i of the option set. An entry added at the wrong place shifts every later name.
std::vector<const char*> OptionNames(const SetupVersion& v) {
  std::vector<const char*> n;
  n.push_back("DisableStartupPrompt");
  if (v < V(5, 3, 10)) n.push_back("Uninstallable");
  n.push_back("CreateAppDir");
  if (v < V(5, 3, 3)) n.push_back("DisableDirPage");
  if (v < V(5, 3, 3)) n.push_back("DisableProgramGroupPage");
  n.push_back("AllowNoIcons");
  // Between 3.0 and 3.0.3 AlwaysRestart is an enumeration that ReadSetupHeader reads after
  // DirExistsWarning, so it is left out here.
  if (v < V(3, 0, 0) || v >= V(3, 0, 3)) n.push_back("AlwaysRestart");
  n.push_back("AlwaysUsePersonalGroup");
  if (v < V(6, 4, 0, 1))
    for (const char* name : {"WindowVisible", "WindowShowCaption", "WindowResizable", "WindowStartMaximized"})
      n.push_back(name);
  n.push_back("EnableDirDoesntExistWarning");
  if (v < V(4, 1, 2)) n.push_back("DisableAppendDir");
  n.push_back("Password");
  n.push_back("AllowRootDirectory");
  n.push_back("DisableFinishedPage");
  if (v < V(3, 0, 4)) n.push_back("AdminPrivilegesRequired");  // then PrivilegesRequired
  if (v < V(3, 0, 0)) n.push_back("AlwaysCreateUninstallIcon");
  if (v < V(5, 6, 1)) n.push_back("ChangesAssociations");
  if (v < V(5, 3, 8)) n.push_back("CreateUninstallRegKey");
  n.push_back("UsePreviousAppDir");
  if (v < V(6, 4, 0, 1)) n.push_back("BackColorHorizontal");
  for (const char* name : {"UsePreviousGroup", "UpdateUninstallLogAppName", "UsePreviousSetupType",
                           "DisableReadyMemo", "AlwaysShowComponentsList", "FlatComponentsList",
                           "ShowComponentSizes", "UsePreviousTasks", "DisableReadyPage"})
    n.push_back(name);
  if (v >= V(2, 0, 7))
    for (const char* name : {"AlwaysShowDirOnReadyPage", "AlwaysShowGroupOnReadyPage"}) n.push_back(name);
  // From 2.0.17 until 4.1.5, when the compression became a value of its own.
  if (v >= V(2, 0, 17) && v < V(4, 1, 5)) n.push_back("BzipUsed");
  if (v >= V(2, 0, 18)) n.push_back("AllowUNCPath");
  if (v >= V(3, 0, 0))
    for (const char* name : {"UserInfoPage", "UsePreviousUserInfo"}) n.push_back(name);
  if (v >= V(3, 0, 1)) n.push_back("UninstallRestartComputer");
  if (v >= V(3, 0, 3)) n.push_back("RestartIfNeededByRun");
  if (v >= V(4, 0, 0)) n.push_back("ShowTasksTreeLines");
  // Up to 4.0.9 the language dialog and detection were switches, later values.
  if (v >= V(4, 0, 0) && v < V(4, 0, 10)) n.push_back("ShowLanguageDialog");
  if (v >= V(4, 0, 1) && v < V(4, 0, 10)) n.push_back("DetectLanguageUsingLocale");
  if (v >= V(4, 0, 9)) n.push_back("AllowCancelDuringInstall");
  if (v >= V(4, 1, 3)) n.push_back("WizardImageStretch");
  if (v >= V(4, 1, 8))
    for (const char* name : {"AppendDefaultDirName", "AppendDefaultGroupName"}) n.push_back(name);
  // From 6.5 the encryption header says what is encrypted, so this option is gone.
  if (v >= V(4, 2, 2) && v < V(6, 5, 0)) n.push_back("EncryptionUsed");
  if (v >= V(5, 0, 4) && v < V(5, 6, 1)) n.push_back("ChangesEnvironment");
  // Unicode installers never store this bit.
  if (!v.unicode && v >= V(5, 1, 7)) n.push_back("ShowUndisplayableLanguages");
  if (v >= V(5, 1, 13)) n.push_back("SetupLogging");
  if (v >= V(5, 2, 1)) n.push_back("SignedUninstaller");
  if (v >= V(5, 3, 8)) n.push_back("UsePreviousLanguage");
  if (v >= V(5, 3, 9)) n.push_back("DisableWelcomePage");
  if (v >= V(5, 5, 0))
    for (const char* name : {"CloseApplications", "RestartApplications", "AllowNetworkDrive"}) n.push_back(name);
  if (v >= V(5, 5, 7)) n.push_back("ForceCloseApplications");
  if (v >= V(6, 0, 0))
    for (const char* name : {"AppNameHasConsts", "UsePreviousPrivileges"}) n.push_back(name);
  if (v >= V(6, 0, 0) && v < V(6, 6, 0)) n.push_back("WizardResizable");
  if (v >= V(6, 3, 0)) n.push_back("UninstallLogging");
  if (v >= V(6, 6, 0))
    for (const char* name : {"WizardModern", "WizardBorderStyled", "WizardKeepAspectRatio"}) n.push_back(name);
  if (v >= V(6, 6, 0) && v < V(6, 7, 0)) n.push_back("WizardLightButtonsUnstyled");
  if (v >= V(6, 7, 0))
    for (const char* name : {"RedirectionGuard", "WizardBevelsHidden"}) n.push_back(name);
  // From 6.7 these five are stored as texts in the header instead.
  if (v >= V(6, 7, 0))
    std::erase_if(n, [](const char* name) { return std::string_view(name).starts_with("UsePrevious") &&
                                                   std::string_view(name) != "UsePreviousLanguage" &&
                                                   std::string_view(name) != "UsePreviousPrivileges"; });
  // At 6.7 the UsePrevious names other than Language and Privileges are erased. RedirectionGuard
  // and the names after it therefore sit five positions earlier than the pushes alone would place
  // them.
  return n;
}

// Reads the header field by field in stored order. Most texts go undecoded into storedTexts under
// their script key. Fields that only take space are read or skipped to keep the position.
SetupHeader ReadSetupHeader(ByteReader& r, const RecordContext& c) {
  const SetupVersion& v = c.version;
  SetupHeader h;
  // Each call consumes the next string, so the keys must be listed in stored order.
  auto text = [&](const char* key) { h.storedTexts.emplace_back(key, r.String()); };
  for (const char* key : {"AppName", "AppVerName", "AppId", "AppCopyright", "AppPublisher", "AppPublisherURL"})
    text(key);
  if (v >= V(5, 1, 13)) text("AppSupportPhone");
  for (const char* key : {"AppSupportURL", "AppUpdatesURL", "AppVersion", "DefaultDirName", "DefaultGroupName"})
    text(key);
  if (v < V(3, 0, 0)) text("UninstallIconName");
  text("OutputBaseFilename");
  // Before 5.2.5 the license and info texts sit here. From 5.2.5 they come after all the other
  // texts, and so does the compiled code.
  if (v < V(5, 2, 5)) {
    h.licenseText = r.String();
    h.infoBeforeText = r.String();
    h.infoAfterText = r.String();
  }
  for (const char* key : {"UninstallFilesDir", "UninstallDisplayName", "UninstallDisplayIcon", "AppMutex"})
    text(key);
  if (v >= V(3, 0, 0))
    for (const char* key : {"DefaultUserInfoName", "DefaultUserInfoOrg"}) text(key);
  if (v >= V(4, 0, 0)) text("DefaultUserInfoSerial");
  if (v >= V(4, 0, 0) && v < V(5, 2, 5)) h.compiledCode = r.String();
  if (v >= V(4, 2, 4))
    for (const char* key : {"AppReadmeFile", "AppContact", "AppComments", "AppModifyPath"}) text(key);
  // From 5.3.8 and 5.3.10 these settings are texts stored here. Before that they are option bits
  // named by OptionNames.
  if (v >= V(5, 3, 8)) text("CreateUninstallRegKey");
  if (v >= V(5, 3, 10)) text("Uninstallable");
  if (v >= V(5, 5, 0)) text("CloseApplicationsFilter");
  if (v >= V(5, 5, 6)) text("SetupMutex");
  if (v >= V(5, 6, 1)) {
    // ChangesEnvironment and ChangesAssociations likewise move out of the option bits at 5.6.1.
    text("ChangesEnvironment");
    text("ChangesAssociations");
  }
  if (v >= V(6, 3, 0)) {
    // From 6.3 the architecture lists are texts. Between 5.1 and 6.3 they are bit sets read
    // further down.
    text("ArchitecturesAllowed");
    text("ArchitecturesInstallIn64BitMode");
  }
  if (v >= V(6, 4, 2)) text("CloseApplicationsFilterExcludes");
  if (v >= V(6, 5, 0)) h.sevenZipLibrary = r.String();
  if (v >= V(6, 7, 0))
    for (const char* key : {"UsePreviousAppDir", "UsePreviousGroup", "UsePreviousSetupType",
                            "UsePreviousTasks", "UsePreviousUserInfo"})
      text(key);
  if (v >= V(5, 2, 5)) {
    h.licenseText = r.String();
    h.infoBeforeText = r.String();
    h.infoAfterText = r.String();
  }
  if (v >= V(5, 2, 1) && v < V(5, 3, 10)) r.String();  // uninstaller signature
  if (v >= V(5, 2, 5)) h.compiledCode = r.String();
  if (!v.unicode && v >= V(2, 0, 6)) r.Skip(32);  // the lead bytes of the code page

  // Before 4.0 an installer has one language (its messages live in the loader), not
  // counted; 2.0.0 stores none.
  std::vector<std::uint32_t*> counts;
  if (v >= V(4, 0, 0)) counts.push_back(&h.languages);
  else h.languages = v >= V(2, 0, 1) ? 1 : 0;
  if (v >= V(4, 2, 1)) counts.push_back(&h.customMessages);
  if (v >= V(4, 1, 0)) counts.push_back(&h.permissions);
  for (std::uint32_t* count : {&h.types, &h.components, &h.tasks, &h.dirs}) counts.push_back(count);
  if (v >= V(6, 5, 0)) counts.push_back(&h.signatureKeys);
  for (std::uint32_t* count : {&h.files, &h.fileLocations, &h.icons, &h.iniEntries, &h.registry,
                               &h.installDeletes, &h.uninstallDeletes, &h.runs, &h.uninstallRuns})
    counts.push_back(count);
  // Reads one U32 per pointer, in the order gathered. At 4.0.0 that is languages, types,
  // components, tasks, dirs and the nine counts from files to uninstallRuns: 14 values.
  for (std::uint32_t* count : counts) *count = r.U32();
  if (v >= V(7, 0, 0, 3)) r.U32();  // compiled code version
  h.windows = ReadWindowsVersions(r);
  if (v < V(6, 4, 0, 1)) r.Skip(8);  // background colours
  if (v < V(5, 5, 7)) r.Skip(4);     // wizard image background colour
  if (v < V(5, 0, 4)) r.Skip(4);     // the small image's background colour
  static const char* const kStyles[] = {"classic", "modern"};
  static const char* const kDarkStyles[] = {"", " dark", " dynamic"};
  // Set only from 6.6. It picks the suffix joined to wizardStyle once the options are read, and 0
  // adds nothing.
  unsigned darkStyle = 0;
  if (v >= V(6, 6, 0)) {
    r.Skip(8);  // wizard size percentages
    darkStyle = r.Enum(3, "WizardStyle");
  } else if (v >= V(6, 0, 0)) {
    // Between 6.0 and 6.6 the stored 0 or 1 picks classic or modern directly. Before 6.0
    // wizardStyle is not set here.
    h.wizardStyle = kStyles[r.Enum(2, "WizardStyle")];
    r.Skip(8);  // wizard size percentages
  }
  if (v >= V(5, 5, 7)) r.Enum(3, "WizardImageAlphaFormat");
  if (v >= V(6, 5, 2)) r.Skip(8);  // image background colours
  if (v >= V(6, 6, 0)) r.Skip(8);  // the same in dark mode
  if (v >= V(6, 7, 0)) r.Skip(8);  // wizard background colour, light and dark
  if (v >= V(6, 6, 1)) r.U8();     // image opacity
  if (v >= V(6, 7, 0)) {
    r.U8();  // background image opacity
    r.Enum(3, "WizardLightControlStyling");
  }
  // Only one branch runs, each with its release's layout. The 6.4 layout stores the test value
  // before the salt, unlike the encryption header.
  if (v >= V(6, 5, 0)) {
    // the password test lives in the encryption header before the blocks
  } else if (v >= V(6, 4, 0)) {
    h.passwordCheck.kind = PasswordHash::kPbkdf2Sha256;
    h.passwordCheck.test = r.U32();
    h.passwordCheck.keySalt = r.Bytes(16);
    h.passwordCheck.iterations = r.I32();
    h.passwordCheck.baseNonce = r.Bytes(24);
  } else if (v >= V(4, 2, 0)) {
    h.passwordCheck.kind = v >= V(5, 3, 9) ? PasswordHash::kSha1 : PasswordHash::kMd5;
    // A 20-byte SHA-1 digest is stored from 5.3.9 and a 16-byte MD5 digest before. The 8-byte salt
    // exists from 4.2.2.
    h.passwordCheck.hash = r.Bytes(v >= V(5, 3, 9) ? 20 : 16);
    if (v >= V(4, 2, 2)) h.passwordCheck.salt = r.Bytes(8);
  } else {
    r.Skip(4);  // the password's CRC-32: nothing is encrypted before 4.2.2, only asked for
  }
  if (v >= V(4, 0, 0)) {
    r.Skip(8);  // extra disk space
    // Before 4.0 slicesPerDisk is not stored and keeps its default.
    h.slicesPerDisk = r.U32();
  } else {
    r.Skip(4);  // extra disk space, 32-bit
  }
  // These enumerations are read only to keep the position. Each call still checks its value
  // against the count given.
  if (v < V(5, 0, 0)) r.Enum(3, "InstallMode");
  r.Enum(3, "UninstallLogMode");
  if (v < V(5, 0, 0)) r.Enum(2, "UninstallStyle");
  r.Enum(3, "DirExistsWarning");
  if (v >= V(3, 0, 0) && v < V(3, 0, 3)) r.Enum(3, "AlwaysRestart");  // auto: restart if needed
  static const char* const kPrivileges[] = {"none", "poweruser", "admin", "lowest"};
  if (v >= V(3, 0, 4))  // before, an option
    h.privilegesRequired = kPrivileges[v >= V(5, 3, 7) ? r.Enum(4, "PrivilegesRequired")
                                                       : r.Enum(3, "PrivilegesRequired")];
  if (v >= V(5, 7, 0)) r.Flags(2);  // privileges overrides allowed
  if (v >= V(4, 0, 10)) {
    r.Enum(3, "ShowLanguageDialog");
    r.Enum(3, "LanguageDetectionMethod");
  }
  if (v >= V(5, 3, 9)) {
    // LZMA2 joined in 5.3.9, Zstandard in 7.2.
    h.compression = static_cast<Compression>(r.Enum(v >= V(7, 2, 0) ? 6 : 5, "Compression"));
  } else if (v >= V(4, 2, 6)) {
    h.compression = static_cast<Compression>(r.Enum(4, "Compression"));
  } else if (v >= V(4, 1, 5)) {
    // 4.2.5 numbers them stored, bzip2, LZMA; before it zlib, bzip2, LZMA.
    static const Compression k425[] = {Compression::kStored, Compression::kBzip2, Compression::kLzma1};
    static const Compression k415[] = {Compression::kZlib, Compression::kBzip2, Compression::kLzma1};
    // The same stored number means different methods: 0 is stored data from 4.2.5 but zlib from
    // 4.1.5 up to 4.2.5.
    h.compression = (v >= V(4, 2, 5) ? k425 : k415)[r.Enum(3, "Compression")];
  }
  if (v >= V(5, 1, 0) && v < V(6, 3, 0)) {
    const unsigned bits = v >= V(5, 6, 0) ? 5 : 4;  // arm64 joined in 5.6
    // Both sets are read with the same bit count. From 5.6, for example, a set of 0b10010 gives
    // "x86 arm64".
    h.architecturesAllowed = ArchitectureNames(r.Flags(bits));
    h.architecturesInstallIn64BitMode = ArchitectureNames(r.Flags(bits));
  }
  if (v >= V(5, 2, 1) && v < V(5, 3, 10)) r.Skip(8);  // signed uninstaller sizes
  if (v >= V(5, 3, 3)) {
    static const char* const kPage[] = {"auto", "no", "yes"};
    // Stored values 0, 1 and 2 give auto, no and yes.
    h.disableDirPage = kPage[r.Enum(3, "DisableDirPage")];
    h.disableProgramGroupPage = kPage[r.Enum(3, "DisableProgramGroupPage")];
  }
  if (v >= V(5, 5, 0)) r.Skip(8);       // uninstall display size
  else if (v >= V(5, 3, 6)) r.Skip(4);

  if (v == V(5, 5, 0, 1) || v == V(5, 4, 2, 1) || v == V(5, 3, 10, 1)) r.U8();  // a variant's extra byte
  const auto names = OptionNames(v);
  // From 6.7 the set is padded to 57 flags, eight bytes.
  const unsigned bits = v >= V(6, 7, 0) ? 57 : static_cast<unsigned>(names.size());
  const std::uint64_t flags = r.Flags(bits);
  // Only bits below names.size() are looked at, so the padding bits stored from 6.7 are ignored.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!(flags >> i & 1)) continue;
    h.options.emplace_back(names[i]);
    // Password and EncryptionUsed also set their own booleans besides the option list.
    if (h.options.back() == "Password") h.password = true;
    if (h.options.back() == "EncryptionUsed") h.encryptionUsed = true;
  }
  // No compression branch above runs before 4.1.5, so the BzipUsed option decides: bzip2 if it is
  // set, otherwise zlib.
  if (v < V(4, 1, 5)) {
    const bool bzip2 = std::find(h.options.begin(), h.options.end(), "BzipUsed") != h.options.end();
    h.compression = bzip2 ? Compression::kBzip2 : Compression::kZlib;
  }
  // Before 3.0.4 privileges come from the AdminPrivilegesRequired option: admin if it is set,
  // otherwise none.
  if (v < V(3, 0, 4)) {
    const bool admin = std::find(h.options.begin(), h.options.end(), "AdminPrivilegesRequired") != h.options.end();
    h.privilegesRequired = admin ? "admin" : "none";
  }
  if (v >= V(6, 6, 0)) {
    const bool modern = std::find(h.options.begin(), h.options.end(), "WizardModern") != h.options.end();
    // kStyles is indexed by the bool. WizardModern with darkStyle 1 gives "modern dark", and
    // neither gives "classic".
    h.wizardStyle = std::string(kStyles[modern]) + kDarkStyles[darkStyle];
  }
  return h;
}

}  // namespace tavrix::inno
