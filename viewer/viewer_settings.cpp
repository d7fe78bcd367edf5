/*
 * Reads and writes the viewer's window, search, font and strings-list settings as keys in the
 * Options section, with the search history in its own section. Each loader takes one snapshot with
 * file.Load and falls back to a default for every missing key. Each saver makes one file.Update
 * call whose callback sets all its keys on the image. Private mode changes only the last save
 * folder and the search history.
 */
#include "viewer/viewer_settings.h"

#include <algorithm>

#include "settings/private_mode.h"
#include "settings/setting_keys.h"
#include "settings/setting_values.h"

namespace tavrix {

namespace {

// Shorthand for the section every key below is read from and written to.
constexpr std::string_view O = SettingSection::Options;

}  // namespace

ViewerWindowSettings LoadViewerWindowSettings(const SettingsFile& file, bool privateMode,
                                              const WindowRect& mainWindow, int workAreaWidth,
                                              int workAreaHeight) {
  const IniImage image = file.Load();
  ViewerWindowSettings s;
  // Width and height are read before the position because the centred default position depends on
  // them. A stored width of 800 instead of 715 moves the default left edge.
  s.height = ReadInteger(image, O, "ViewerHeight", 405);
  s.width = ReadInteger(image, O, "ViewerWidth", 715);
  const WindowPoint centred =
      SecondaryWindowPosition(mainWindow, s.width, s.height, workAreaWidth, workAreaHeight);
  s.left = ReadInteger(image, O, "ViewerLeft", centred.left);
  s.top = ReadInteger(image, O, "ViewerTop", centred.top);
  s.zoomed = ReadFlagOnAt1(image, O, "ViewerZoomed", false);
  s.highlightCurrentLine = ReadFlagOnAt1(image, O, "ViewerHighlightCurrentLine", false);
  s.showGutter = ReadFlagOnAt1(image, O, "ViewerShowGutter", false);
  s.showRightEdge = ReadFlagOnAt1(image, O, "ViewerShowVerticaltEdge", false);
  // This is the only flag here read with ReadFlagUnless0; every other flag uses ReadFlagOnAt1.
  s.bothScrollbars = ReadFlagUnless0(image, O, "ViewerBothScrollbars", false);
  s.autoScrollbars = ReadFlagOnAt1(image, O, "ViewerAutoSHScrollbars", false);
  s.rememberPosition = ReadFlagOnAt1(image, O, "ViewerRemScrollbarsPos", false);
  s.smartHighlighting = ReadFlagOnAt1(image, O, "ViewerSHighlighting", true);
  // In private mode the stored folder is never read, and StartFolder receives an empty text along
  // with the mode.
  s.lastSaveDir =
      StartFolder(privateMode, privateMode ? std::string() : ReadText(image, O, "ViewerLastSaveDir", ""));
  return s;
}

void SaveViewerWindowSettings(const SettingsFile& file, bool privateMode,
                              const ViewerWindowSettings& s) {
  file.Update([&](IniImage& image) {
    image.SetValue(O, "ViewerZoomed", FlagText(s.zoomed));
    // While zoomed, the position and size keys are left as they were, so the last normal bounds
    // survive for the next start.
    if (!s.zoomed) {
      image.SetValue(O, "ViewerLeft", std::to_string(s.left));
      image.SetValue(O, "ViewerTop", std::to_string(s.top));
      image.SetValue(O, "ViewerWidth", std::to_string(s.width));
      image.SetValue(O, "ViewerHeight", std::to_string(s.height));
    }
    image.SetValue(O, "ViewerHighlightCurrentLine", FlagText(s.highlightCurrentLine));
    image.SetValue(O, "ViewerShowGutter", FlagText(s.showGutter));
    image.SetValue(O, "ViewerShowVerticaltEdge", FlagText(s.showRightEdge));
    image.SetValue(O, "ViewerBothScrollbars", FlagText(s.bothScrollbars));
    image.SetValue(O, "ViewerAutoSHScrollbars", FlagText(s.autoScrollbars));
    image.SetValue(O, "ViewerRemScrollbarsPos", FlagText(s.rememberPosition));
    image.SetValue(O, "ViewerSHighlighting", FlagText(s.smartHighlighting));
    // ValueForSave decides, from the mode and the key, what text is stored for the folder.
    image.SetValue(O, "ViewerLastSaveDir", ValueForSave(privateMode, "ViewerLastSaveDir", s.lastSaveDir));
  });
}

ViewerSearchSettings LoadViewerSearchSettings(const SettingsFile& file, bool privateMode) {
  const IniImage image = file.Load();
  ViewerSearchSettings s;
  s.caseSensitive = ReadFlagOnAt1(image, O, "ViewerSearchCaseSensitive", false);
  s.wholeWord = ReadFlagOnAt1(image, O, "ViewerSearchWholeWord", false);
  s.wrapAround = ReadFlagOnAt1(image, O, "ViewerSearchWrapAround", true);
  s.keepFocus = ReadFlagOnAt1(image, O, "ViewerSearchKeepFocus", true);
  // Any stored value other than 1, such as 0 or 2, means searching backward.
  s.forward = ReadInteger(image, O, "ViewerSearchDirection", 1) == 1;
  // Out-of-range values are pulled into 100..255, so 50 becomes 100 and 300 becomes 255.
  s.alphaBlend = std::clamp(ReadInteger(image, O, "ViewerSearchAlphaBlend", 255), 100, 255);
  s.history = ReadHistory(image, SettingSection::SearchList, privateMode);
  return s;
}

void SaveViewerSearchSettings(const SettingsFile& file, bool privateMode,
                              const ViewerSearchSettings& s) {
  file.Update([&](IniImage& image) {
    image.SetValue(O, "ViewerSearchCaseSensitive", FlagText(s.caseSensitive));
    image.SetValue(O, "ViewerSearchWholeWord", FlagText(s.wholeWord));
    image.SetValue(O, "ViewerSearchWrapAround", FlagText(s.wrapAround));
    image.SetValue(O, "ViewerSearchKeepFocus", FlagText(s.keepFocus));
    image.SetValue(O, "ViewerSearchDirection", s.forward ? "1" : "0");
    image.SetValue(O, "ViewerSearchAlphaBlend", std::to_string(s.alphaBlend));
    WriteHistory(image, SettingSection::SearchList, s.history, privateMode);
  });
}

ViewerFontSettings LoadViewerFontSettings(const SettingsFile& file) {
  const IniImage image = file.Load();
  ViewerFontSettings s;
  s.name = ReadText(image, O, "ViewerFontName", "Courier New", true);
  s.size = ReadInteger(image, O, "ViewerFontSize", 8);
  // A size of 0 or below, such as -3, falls back to 8. Line spacing and smoothing are kept as
  // stored.
  if (s.size < 1) s.size = 8;
  s.lineSpacing = ReadInteger(image, O, "ViewerLineSpacing", -1);
  s.smoothing = ReadInteger(image, O, "ViewerFontSmoothing", 2);
  return s;
}

void SaveViewerFontSettings(const SettingsFile& file, const ViewerFontSettings& s) {
  file.Update([&](IniImage& image) {
    image.SetValue(O, "ViewerFontName", s.name);
    image.SetValue(O, "ViewerFontSize", std::to_string(s.size));
    image.SetValue(O, "ViewerLineSpacing", std::to_string(s.lineSpacing));
    image.SetValue(O, "ViewerFontSmoothing", std::to_string(s.smoothing));
  });
}

// Each dimension has a floor, so a stored width of 200 reads as 290. The height default is 307 but
// its floor is 170, so a stored 150 reads as 170.
StringsListSize LoadStringsListSize(const SettingsFile& file) {
  const IniImage image = file.Load();
  // Never smaller than the window's minimum size.
  return {std::max(290, ReadInteger(image, O, "StringsListWidth", 290)),
          std::max(170, ReadInteger(image, O, "StringsListHeight", 307))};
}

void SaveStringsListSize(const SettingsFile& file, const StringsListSize& size) {
  file.Update([&](IniImage& image) {
    // The sizes are written as given; the floors are applied only when the sizes are loaded again.
    image.SetValue(O, "StringsListWidth", std::to_string(size.width));
    image.SetValue(O, "StringsListHeight", std::to_string(size.height));
  });
}

}  // namespace tavrix
