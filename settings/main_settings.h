// The main window's settings as data: loaded once at start, saved first thing at close.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "settings/colors.h"
#include "settings/settings_file.h"

namespace tavrix {

// The Custom section: advanced values no window offers, applied from the next start on.
struct CustomSettings {
  std::string InnoUnpCustomName;
  int MainGaugeHeight = 4;
  Rgb MainGaugeForeColor{0, 0, 0};
  Rgb MainGaugeBackColor{255, 255, 255};
  Rgb MainBundInstColor{229, 229, 229};
  Rgb MainEncFilesColor{128, 0, 128};
  Rgb MainSelModeColor{0, 120, 215};
  bool VerifyTrust = false;
  int ExtEditorsLimit = 2;
  bool CleanMRUList = false;
  bool LvDoubleBuffering = true;
  bool CascadedExtEditors = true;
  bool ToolBarDisplayMode = true;
  bool ToolBarArrowVisible = false;
  int ForceISLoad = 0;
  bool PrivateMode = false;
  bool ConvertCMSection = false;
  std::string WineLauncher = "wine";
  std::string UnpackerCodePage;  // the unpacker's output ("OEM"); empty: the locale's
  std::string AnsiCodePage;      // the program's text ("ANSI"); empty: the locale's
  // The code page of the [Code] section's 8-bit literals; empty: the installer's first language's.
  std::string CodeTextCodePage;

  // Height of the status panel holding the progress strip while an operation runs.
  int GaugePanelHeight() const { return MainGaugeHeight + 4 < 5 ? 5 : MainGaugeHeight + 4; }
};

// Names, paths and command lines of the script editor and the three file editors.
struct ExtEditorSettings {
  std::string ScriptEditorName = "external", ScriptEditorPath, ScriptEditorCmd;
  std::array<std::string, 3> FileEditorName{"external 1", "external 2", "external 3"};
  std::array<std::string, 3> FileEditorPath, FileEditorCmd;
};

struct MainSettings {
  CustomSettings custom;
  ExtEditorSettings editors;

  int InnoDTCRBufferSize = 165000;
  bool IgnoreCheckParameter = false;
  std::string CurrentLanguage;

  int MainLeft = 0, MainTop = 0, MainWidth = 775, MainHeight = 490;
  bool MainZoomed = false;
  std::array<int, 4> ColumnWidths{270, 250, 85, 120};  // Path, Name, Size, Date
  std::vector<std::string> RecentFiles;                // most recent first
  std::string LastOpenDir;
  bool MainSearchVisible = false;
  std::string MainSearchPhrase;
  bool MainSearchCaseSensitive = false, MainSearchWrapAround = false;
  int MainSearchRange = 1;  // 1 path and name, 2 path, 3 name; others select no item
  int ListViewUnits = 0;    // 0 mixed, 1 bytes, 2 KB, 3 MB; others select no item
  int MainWindowTitle = 3;
  int ChildWindowsOnTop = 0;
  bool DefaultDnDBehavior = false, DnDAsyncTT = true, LoadDirNames = true,
       ProcessEmbeddedFiles = true, DumpRegSection = true, DumpCodeSection = false,
       DumpINISection = false, AutodetectEncFiles = false, ListViewGridlines = true, ListViewLocaleDates = false,
       SelectionMode = false;
  // The folder tree beside the list (off: the flat list), and whether a folder chosen in it
  // shows the files of the folders below it too.
  bool MainFolderTree = false, MainFolderTreeSubfolders = true;
};

// What the loading needs to know about the host.
struct SettingsHost {
  int screenWidth = 1024, screenHeight = 768;
  SystemColors colors;
  std::function<bool(const std::string&)> fileExists;  // for CleanMRUList; none: keep all
};

MainSettings LoadMainSettings(const SettingsFile& file, const SettingsHost& host);
// Makes the code page settings the system's OEM and ANSI code pages, which the runner, the
// list files and the custom-message conversion use. A set iconv does not know keeps the
// locale's; returns false then.
bool ApplyCodePages(const CustomSettings& custom);

// Writes the missing Custom defaults, the main window's Options keys and MRUList in one
// rewrite of the file. A maximised window leaves the stored normal position and size as
// they are. False when the file could not be written (the caller shows nothing).
bool SaveMainSettings(const SettingsFile& file, const MainSettings& settings,
                      const SystemColors& colors);

// Writes the default of every Custom key that is missing or empty (InnoUnpCustomName only
// when missing), in table order; present values are never changed.
void WriteMissingCustomDefaults(IniImage& image, const SystemColors& colors);

// The column widths from "270,250,85,120"; items that are missing or not numbers keep the
// default width of their column.
std::array<int, 4> ParseColumnWidths(const std::string& text);
std::string FormatColumnWidths(const std::array<int, 4>& widths);

}  // namespace tavrix
