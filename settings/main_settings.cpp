#include "settings/main_settings.h"

#include "settings/private_mode.h"
#include "settings/setting_keys.h"
#include "settings/setting_values.h"

namespace tavrix {

namespace {

constexpr std::string_view O = SettingSection::Options;
constexpr std::string_view C = SettingSection::Custom;
constexpr std::string_view E = SettingSection::ExtEditors;

int InRange(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

Rgb ReadColour(const IniImage& image, std::string_view key, const SystemColors& colors) {
  const SettingKeyInfo* info = FindSettingKey(C, key);
  Rgb fallback = HexToColor(ResolvedDefault(*info, colors), {});
  auto value = image.Value(C, key);
  return value ? HexToColor(*value, fallback) : fallback;
}

void ReadCustom(const IniImage& image, const SystemColors& colors, CustomSettings& c) {
  c.InnoUnpCustomName = ReadText(image, C, "InnoUnpCustomName", "");
  c.MainGaugeHeight = ReadInteger(image, C, "MainGaugeHeight", 4);
  c.LvDoubleBuffering = ReadFlagUnless0(image, C, "LvDoubleBuffering", true);
  c.MainGaugeForeColor = ReadColour(image, "MainGaugeForeColor", colors);
  c.MainGaugeBackColor = ReadColour(image, "MainGaugeBackColor", colors);
  c.MainBundInstColor = ReadColour(image, "MainBundInstColor", colors);
  c.MainEncFilesColor = ReadColour(image, "MainEncFilesColor", colors);
  c.MainSelModeColor = ReadColour(image, "MainSelModeColor", colors);
  c.VerifyTrust = ReadFlagUnless0(image, C, "VerifyTrust", false);
  c.ExtEditorsLimit = InRange(ReadInteger(image, C, "ExtEditorsLimit", 2), 0, 3, 2);
  c.CascadedExtEditors = ReadFlagUnless0(image, C, "CascadedExtEditors", true);
  c.ConvertCMSection = ReadFlagUnless0(image, C, "ConvertCMSection", false);
  c.ToolBarDisplayMode = ReadFlagUnless0(image, C, "ToolBarDisplayMode", true);
  c.ToolBarArrowVisible = ReadFlagUnless0(image, C, "ToolBarArrowVisible", false);
  c.PrivateMode = ReadFlagUnless0(image, C, "PrivateMode", false);
  c.ForceISLoad = InRange(ReadInteger(image, C, "ForceISLoad", 0), 0, 2, 0);
  c.WineLauncher = ReadText(image, C, "WineLauncher", "wine", true);
}

void ReadEditors(const IniImage& image, ExtEditorSettings& e) {
  e.ScriptEditorName = ReadText(image, E, "ScriptEditorName", "external", true);
  e.ScriptEditorPath = ReadText(image, E, "ScriptEditorPath", "");
  e.ScriptEditorCmd = ReadText(image, E, "ScriptEditorCmd", "");
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    e.FileEditorName[i] = ReadText(image, E, "FileEditorName" + n, "external " + n, true);
    e.FileEditorPath[i] = ReadText(image, E, "FileEditorPath" + n, "");
    e.FileEditorCmd[i] = ReadText(image, E, "FileEditorCmd" + n, "");
  }
}

}  // namespace

std::array<int, 4> ParseColumnWidths(const std::string& text) {
  std::array<int, 4> widths{270, 250, 85, 120};
  std::size_t start = 0;
  for (std::size_t column = 0; column < widths.size() && start <= text.size(); ++column) {
    std::size_t comma = text.find(',', start);
    std::string_view item(text.data() + start,
                          (comma == std::string::npos ? text.size() : comma) - start);
    if (auto width = ParseInteger(TrimIni(item)); width && *width >= 0) widths[column] = *width;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return widths;
}

std::string FormatColumnWidths(const std::array<int, 4>& widths) {
  std::string text;
  for (std::size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
  return text;
}

MainSettings LoadMainSettings(const SettingsFile& file, const SettingsHost& host) {
  const IniImage image = file.Load();
  MainSettings s;
  ReadCustom(image, host.colors, s.custom);
  const bool priv = s.custom.PrivateMode;

  s.InnoDTCRBufferSize = ReadInteger(image, O, "InnoDTCRBufferSize", 165000);
  if (s.InnoDTCRBufferSize < 1) s.InnoDTCRBufferSize = 165000;
  s.IgnoreCheckParameter = ReadFlagUnless0(image, O, "IgnoreCheckParameter", false);
  s.custom.CleanMRUList = ReadFlagUnless0(image, C, "CleanMRUList", false);

  ReadEditors(image, s.editors);

  s.CurrentLanguage = ReadText(image, O, "CurrentLanguage", "");
  s.MainHeight = ReadInteger(image, O, "MainHeight", 490);
  s.MainWidth = ReadInteger(image, O, "MainWidth", 775);
  s.MainLeft = ReadInteger(image, O, "MainLeft", host.screenWidth / 2 - s.MainWidth / 2);
  s.MainTop = ReadInteger(image, O, "MainTop", host.screenHeight / 2 - s.MainHeight / 2);
  s.ColumnWidths = ParseColumnWidths(ReadText(image, O, "ColumnsWidth", "270,250,85,120"));
  for (auto& entry : ReadHistory(image, SettingSection::MRUList, priv))
    if (!s.custom.CleanMRUList || !host.fileExists || host.fileExists(entry))
      s.RecentFiles.push_back(std::move(entry));
  s.LastOpenDir = StartFolder(priv, ReadText(image, O, "LastOpenDir", ""));
  s.MainSearchVisible = ReadFlagUnless0(image, O, "MainSearchVisible", false);
  if (!priv) s.MainSearchPhrase = ReadText(image, O, "MainSearchPhrase", "");
  s.MainSearchCaseSensitive = ReadFlagOnAt1(image, O, "MainSearchCaseSensitive", false);
  s.MainSearchWrapAround = ReadFlagOnAt1(image, O, "MainSearchWrapAround", false);
  s.MainSearchRange = ReadInteger(image, O, "MainSearchRange", 1);
  s.ListViewUnits = ReadInteger(image, O, "ListViewUnits", 0);
  s.MainZoomed = ReadFlagOnAt1(image, O, "MainZoomed", false);
  s.MainWindowTitle = InRange(ReadInteger(image, O, "MainWindowTitle", 3), 0, 3, 0);
  s.ChildWindowsOnTop = InRange(ReadInteger(image, O, "ChildWindowsOnTop", 0), 0, 2, 0);
  s.DefaultDnDBehavior = ReadFlagUnless0(image, O, "DefaultDnDBehavior", false);
  s.DnDAsyncTT = ReadFlagUnless0(image, O, "DnDAsyncTT", true);
  s.LoadDirNames = ReadFlagOnAt1(image, O, "LoadDirNames", true);
  s.ProcessEmbeddedFiles = ReadFlagOnAt1(image, O, "ProcessEmbeddedFiles", true);
  s.DumpRegSection = ReadFlagOnAt1(image, O, "DumpRegSection", true);
  s.DumpCodeSection = ReadFlagOnAt1(image, O, "DumpCodeSection", false);
  s.DumpINISection = ReadFlagOnAt1(image, O, "DumpINISection", false);
  s.AutodetectEncFiles = ReadFlagOnAt1(image, O, "AutodetectEncFiles", false);
  s.ListViewGridlines = ReadFlagOnAt1(image, O, "ListViewGridlines", true);
  s.SelectionMode = ReadFlagOnAt1(image, O, "SelectionMode", false);
  return s;
}

void WriteMissingCustomDefaults(IniImage& image, const SystemColors& colors) {
  for (const auto& info : SettingKeys()) {
    if (info.section != C) continue;
    auto value = image.Value(C, info.key);
    bool write = info.key == "InnoUnpCustomName" ? !value : (!value || value->empty());
    if (write) image.SetValue(C, info.key, ResolvedDefault(info, colors));
  }
}

bool SaveMainSettings(const SettingsFile& file, const MainSettings& s, const SystemColors& colors) {
  const bool priv = s.custom.PrivateMode;
  return file.Update([&](IniImage& image) {
    WriteMissingCustomDefaults(image, colors);

    image.SetValue(O, "MainZoomed", FlagText(s.MainZoomed));
    if (!s.MainZoomed) {
      image.SetValue(O, "MainLeft", std::to_string(s.MainLeft));
      image.SetValue(O, "MainTop", std::to_string(s.MainTop));
      image.SetValue(O, "MainWidth", std::to_string(s.MainWidth));
      image.SetValue(O, "MainHeight", std::to_string(s.MainHeight));
    }

    image.SetValue(O, "LastOpenDir", ValueForSave(priv, "LastOpenDir", s.LastOpenDir));
    image.SetValue(O, "MainSearchVisible", FlagText(s.MainSearchVisible));
    image.SetValue(O, "MainSearchPhrase", ValueForSave(priv, "MainSearchPhrase", s.MainSearchPhrase));
    image.SetValue(O, "MainSearchCaseSensitive", FlagText(s.MainSearchCaseSensitive));
    image.SetValue(O, "MainSearchWrapAround", FlagText(s.MainSearchWrapAround));
    // Only a value one of the radio menu items shows is written back.
    if (s.MainSearchRange >= 1 && s.MainSearchRange <= 3)
      image.SetValue(O, "MainSearchRange", std::to_string(s.MainSearchRange));
    if (s.ListViewUnits >= 0 && s.ListViewUnits <= 3)
      image.SetValue(O, "ListViewUnits", std::to_string(s.ListViewUnits));
    image.SetValue(O, "MainWindowTitle", std::to_string(s.MainWindowTitle));
    image.SetValue(O, "ChildWindowsOnTop", std::to_string(s.ChildWindowsOnTop));
    image.SetValue(O, "DefaultDnDBehavior", FlagText(s.DefaultDnDBehavior));
    image.SetValue(O, "DnDAsyncTT", FlagText(s.DnDAsyncTT));
    image.SetValue(O, "LoadDirNames", FlagText(s.LoadDirNames));
    image.SetValue(O, "ProcessEmbeddedFiles", FlagText(s.ProcessEmbeddedFiles));
    image.SetValue(O, "DumpRegSection", FlagText(s.DumpRegSection));
    image.SetValue(O, "DumpCodeSection", FlagText(s.DumpCodeSection));
    image.SetValue(O, "DumpINISection", FlagText(s.DumpINISection));
    image.SetValue(O, "AutodetectEncFiles", FlagText(s.AutodetectEncFiles));
    image.SetValue(O, "ListViewGridlines", FlagText(s.ListViewGridlines));
    image.SetValue(O, "SelectionMode", FlagText(s.SelectionMode));
    image.SetValue(O, "InnoDTCRBufferSize", std::to_string(s.InnoDTCRBufferSize));
    image.SetValue(O, "IgnoreCheckParameter", FlagText(s.IgnoreCheckParameter));
    // The language menu owns a chosen language; only a missing one is created here.
    if (auto lang = image.Value(O, "CurrentLanguage"); !lang || lang->empty())
      image.SetValue(O, "CurrentLanguage", "");

    WriteHistory(image, SettingSection::MRUList, s.RecentFiles, priv);
    image.SetValue(O, "ColumnsWidth", FormatColumnWidths(s.ColumnWidths));
  });
}

}  // namespace tavrix
