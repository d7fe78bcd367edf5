/*
 * Turns the settings file into a MainSettings and back. Loading reads one image through a
 * SettingReader, which supplies each key's table default. Saving rewrites the file through a
 * single Update, filling missing Custom defaults first and then writing the Options keys and
 * MRUList. kPlainFlags keeps the switches that loading and saving treat alike in one list, so a
 * switch added there is both read and written. ApplyCodePages copies the Custom code page choices
 * into the process-wide code pages.
 */
#include "settings/main_settings.h"

#include <utility>

#include "core/ascii_text.h"
#include "platform/code_page.h"

#include "settings/private_mode.h"
#include "settings/setting_access.h"
#include "settings/setting_keys.h"
#include "settings/setting_values.h"

namespace tavrix {

namespace {

// Short section names used by every read and write below.
constexpr std::string_view O = SettingSection::Options;
constexpr std::string_view C = SettingSection::Custom;
constexpr std::string_view E = SettingSection::ExtEditors;

// Out-of-range values fall back rather than being clamped: InRange(5, 0, 3, 2) gives 2, not 3.
int InRange(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

void ReadCustom(const SettingReader& r, CustomSettings& c) {
  c.InnoUnpCustomName = r.Text(C, "InnoUnpCustomName");
  c.MainGaugeHeight = r.Integer(C, "MainGaugeHeight");
  c.LvDoubleBuffering = r.Flag(C, "LvDoubleBuffering");
  c.MainGaugeForeColor = r.Colour(C, "MainGaugeForeColor");
  c.MainGaugeBackColor = r.Colour(C, "MainGaugeBackColor");
  c.MainBundInstColor = r.Colour(C, "MainBundInstColor");
  c.MainEncFilesColor = r.Colour(C, "MainEncFilesColor");
  c.MainSelModeColor = r.Colour(C, "MainSelModeColor");
  c.VerifyTrust = r.Flag(C, "VerifyTrust");
  c.ExtEditorsLimit = InRange(r.Integer(C, "ExtEditorsLimit"), 0, 3, 2);
  c.CascadedExtEditors = r.Flag(C, "CascadedExtEditors");
  c.ConvertCMSection = r.Flag(C, "ConvertCMSection");
  c.ToolBarDisplayMode = r.Flag(C, "ToolBarDisplayMode");
  c.ToolBarArrowVisible = r.Flag(C, "ToolBarArrowVisible");
  c.PrivateMode = r.Flag(C, "PrivateMode");
  c.ForceISLoad = InRange(r.Integer(C, "ForceISLoad"), 0, 2, 0);
  c.WineLauncher = r.Text(C, "WineLauncher");
  c.UnpackerCodePage = r.Text(C, "UnpackerCodePage");
  c.AnsiCodePage = r.Text(C, "AnsiCodePage");
  c.CodeTextCodePage = r.Text(C, "CodeTextCodePage");
}

// The [Options] switches read and written as they stand.
constexpr std::pair<const char*, bool MainSettings::*> kPlainFlags[] = {
    {"MainSearchVisible", &MainSettings::MainSearchVisible},
    {"MainSearchCaseSensitive", &MainSettings::MainSearchCaseSensitive},
    {"MainSearchWrapAround", &MainSettings::MainSearchWrapAround},
    {"DefaultDnDBehavior", &MainSettings::DefaultDnDBehavior},
    {"DnDAsyncTT", &MainSettings::DnDAsyncTT},
    {"LoadDirNames", &MainSettings::LoadDirNames},
    {"ProcessEmbeddedFiles", &MainSettings::ProcessEmbeddedFiles},
    {"DumpRegSection", &MainSettings::DumpRegSection},
    {"DumpCodeSection", &MainSettings::DumpCodeSection},
    {"DumpINISection", &MainSettings::DumpINISection},
    {"AutodetectEncFiles", &MainSettings::AutodetectEncFiles},
    {"ListViewGridlines", &MainSettings::ListViewGridlines},
    {"ListViewLocaleDates", &MainSettings::ListViewLocaleDates},
    {"SelectionMode", &MainSettings::SelectionMode},
    {"MainFolderTree", &MainSettings::MainFolderTree},
    {"MainFolderTreeSubfolders", &MainSettings::MainFolderTreeSubfolders},
};

void ReadEditors(const SettingReader& r, ExtEditorSettings& e) {
  e.ScriptEditorName = r.Text(E, "ScriptEditorName");
  e.ScriptEditorPath = r.Text(E, "ScriptEditorPath");
  e.ScriptEditorCmd = r.Text(E, "ScriptEditorCmd");
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    e.FileEditorName[i] = r.Text(E, "FileEditorName" + n);
    e.FileEditorPath[i] = r.Text(E, "FileEditorPath" + n);
    e.FileEditorCmd[i] = r.Text(E, "FileEditorCmd" + n);
  }
}

}  // namespace

std::array<int, 4> ParseColumnWidths(const std::string& text) {
  // Wider than any screen is a damaged value: the column would push the rest out of reach.
  constexpr int kWidest = 10000;
  // The widths start from the defaults, so an item that is absent, negative, above kWidest or not
  // a number leaves its column unchanged. For example, "300,-5,90" gives {300, 250, 90, 120}.
  std::array<int, 4> widths{270, 250, 85, 120};
  std::size_t start = 0;
  // Items after the fourth are ignored; the loop also ends at the first item without a following
  // comma.
  for (std::size_t column = 0; column < widths.size() && start <= text.size(); ++column) {
    std::size_t comma = text.find(',', start);
    std::string_view item(text.data() + start,
                          (comma == std::string::npos ? text.size() : comma) - start);
    if (auto width = ParseInteger(TrimControl(item)); width && *width >= 0 && *width <= kWidest)
      widths[column] = *width;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return widths;
}

std::string FormatColumnWidths(const std::array<int, 4>& widths) {
  std::string text;
  // Writes the widths comma-separated without spaces, the form ParseColumnWidths reads back.
  for (std::size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
  return text;
}

MainSettings LoadMainSettings(const SettingsFile& file, const SettingsHost& host) {
  const IniImage image = file.Load();
  const SettingReader r(image, host.colors);
  MainSettings s;
  ReadCustom(r, s.custom);
  // Custom is read first because private mode decides below whether history, the last folder and
  // the search phrase are used.
  const bool priv = s.custom.PrivateMode;

  s.InnoDTCRBufferSize = r.Integer(O, "InnoDTCRBufferSize");
  // A stored 0 or negative size is replaced by the table default rather than kept.
  if (s.InnoDTCRBufferSize < 1) s.InnoDTCRBufferSize = DefaultInteger(O, "InnoDTCRBufferSize");
  s.IgnoreCheckParameter = r.Flag(O, "IgnoreCheckParameter");
  // CleanMRUList belongs to Custom but is read here, before the history loop that filters on it.
  s.custom.CleanMRUList = r.Flag(C, "CleanMRUList");

  ReadEditors(r, s.editors);

  s.CurrentLanguage = r.Text(O, "CurrentLanguage");
  s.MainHeight = r.Integer(O, "MainHeight");
  s.MainWidth = r.Integer(O, "MainWidth");
  // The position defaults centre the window, so the size must be read first. With a screen 1024
  // wide and a width of 775, the left edge is 512 - 387 = 125.
  s.MainLeft = r.Integer(O, "MainLeft", host.screenWidth / 2 - s.MainWidth / 2);
  s.MainTop = r.Integer(O, "MainTop", host.screenHeight / 2 - s.MainHeight / 2);
  s.ColumnWidths = ParseColumnWidths(r.Text(O, "ColumnsWidth"));
  // With CleanMRUList on, entries whose file is gone are dropped, but only when the host supplies
  // fileExists; without it every entry is kept.
  for (auto& entry : ReadHistory(image, SettingSection::MRUList, priv))
    if (!s.custom.CleanMRUList || !host.fileExists || host.fileExists(entry))
      s.RecentFiles.push_back(std::move(entry));
  // In private mode a stored folder is ignored even when one is present.
  s.LastOpenDir = StartFolder(priv, r.Text(O, "LastOpenDir"));
  if (!priv) s.MainSearchPhrase = r.Text(O, "MainSearchPhrase");
  s.MainSearchRange = r.Integer(O, "MainSearchRange");
  s.ListViewUnits = r.Integer(O, "ListViewUnits");
  s.MainZoomed = r.Flag(O, "MainZoomed");
  // Out-of-range values read as 0, not as the struct defaults: a stored 7 for MainWindowTitle
  // gives 0, although the struct starts at 3.
  s.MainWindowTitle = InRange(r.Integer(O, "MainWindowTitle"), 0, 3, 0);
  s.ChildWindowsOnTop = InRange(r.Integer(O, "ChildWindowsOnTop"), 0, 2, 0);
  // Each pair sets its bool member through the pointer to member, using that key's table default.
  for (const auto& [key, flag] : kPlainFlags) s.*flag = r.Flag(O, key);
  return s;
}

void WriteMissingCustomDefaults(IniImage& image, const SystemColors& colors) {
  for (const auto& info : SettingKeys()) {
    if (info.section != C) continue;
    auto value = image.Value(C, info.key);
    // An empty InnoUnpCustomName is left as it is, while any other Custom key that is empty is
    // filled again.
    bool write = info.key == "InnoUnpCustomName" ? !value : (!value || value->empty());
    if (write) image.SetValue(C, info.key, ResolvedDefault(info, colors));
  }
}

bool SaveMainSettings(const SettingsFile& file, const MainSettings& s, const SystemColors& colors) {
  const bool priv = s.custom.PrivateMode;
  // Every write happens inside the one Update callback, so the file is rewritten once and the
  // result is Update's.
  return file.Update([&](IniImage& image) {
    WriteMissingCustomDefaults(image, colors);

    WriteFlag(image, O, "MainZoomed", s.MainZoomed);
    if (!s.MainZoomed) {
      WriteInteger(image, O, "MainLeft", s.MainLeft);
      WriteInteger(image, O, "MainTop", s.MainTop);
      WriteInteger(image, O, "MainWidth", s.MainWidth);
      WriteInteger(image, O, "MainHeight", s.MainHeight);
    }

    // In private mode both trace keys are written empty, which replaces any value stored earlier.
    WriteText(image, O, "LastOpenDir", ValueForSave(priv, "LastOpenDir", s.LastOpenDir));
    WriteText(image, O, "MainSearchPhrase", ValueForSave(priv, "MainSearchPhrase", s.MainSearchPhrase));
    // Only a value one of the radio menu items shows is written back.
    if (s.MainSearchRange >= 1 && s.MainSearchRange <= 3)
      WriteInteger(image, O, "MainSearchRange", s.MainSearchRange);
    if (s.ListViewUnits >= 0 && s.ListViewUnits <= 3)
      WriteInteger(image, O, "ListViewUnits", s.ListViewUnits);
    WriteInteger(image, O, "MainWindowTitle", s.MainWindowTitle);
    WriteInteger(image, O, "ChildWindowsOnTop", s.ChildWindowsOnTop);
    for (const auto& [key, flag] : kPlainFlags) WriteFlag(image, O, key, s.*flag);
    WriteInteger(image, O, "InnoDTCRBufferSize", s.InnoDTCRBufferSize);
    WriteFlag(image, O, "IgnoreCheckParameter", s.IgnoreCheckParameter);
    // The language menu owns a chosen language; only a missing one is created here.
    if (auto lang = image.Value(O, "CurrentLanguage"); !lang || lang->empty())
      WriteText(image, O, "CurrentLanguage", "");

    // In private mode the list is written with no entries, so stored history does not outlive the
    // session.
    WriteHistory(image, SettingSection::MRUList, s.RecentFiles, priv);
    WriteText(image, O, "ColumnsWidth", FormatColumnWidths(s.ColumnWidths));
  });
}

// Each setting is resolved on its own, so an unknown value falls back to what CodePageOfSetting
// gives for an empty setting while the other still applies. The result is false whenever either
// lookup gave an empty name.
bool ApplyCodePages(const CustomSettings& custom) {
  const std::string oem = platform::CodePageOfSetting(custom.UnpackerCodePage);
  const std::string ansi = platform::CodePageOfSetting(custom.AnsiCodePage);
  platform::CodePages& pages = platform::SystemCodePages();
  pages.oem = oem.empty() ? platform::CodePageOfSetting("") : oem;
  pages.ansi = ansi.empty() ? platform::CodePageOfSetting("") : ansi;
  return !oem.empty() && !ansi.empty();
}

}  // namespace tavrix
