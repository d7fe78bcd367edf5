// The viewer's windows' settings as data: read from and written to the settings file.
#pragma once
#include <string>
#include <vector>

#include "settings/centering.h"
#include "settings/settings_file.h"

namespace tavrix {

struct ViewerWindowSettings {
  int left = 0, top = 0, width = 715, height = 405;
  bool zoomed = false;
  bool highlightCurrentLine = false, showGutter = false, showRightEdge = false;
  bool bothScrollbars = false, autoScrollbars = false, rememberPosition = false;
  bool smartHighlighting = true;
  std::string lastSaveDir;  // the home folder when none is stored, and in private mode
};

// Position defaults centre the viewer on the main window, 10 pixels lower.
ViewerWindowSettings LoadViewerWindowSettings(const SettingsFile& file, bool privateMode,
                                              const WindowRect& mainWindow, int workAreaWidth,
                                              int workAreaHeight);
// A maximised window keeps the stored position and size. Errors are ignored.
void SaveViewerWindowSettings(const SettingsFile& file, bool privateMode,
                              const ViewerWindowSettings& settings);

struct ViewerSearchSettings {
  bool caseSensitive = false, wholeWord = false, wrapAround = true, keepFocus = true;
  bool forward = true;
  int alphaBlend = 255;               // 100 to 255
  std::vector<std::string> history;   // newest first; never read in private mode
};

ViewerSearchSettings LoadViewerSearchSettings(const SettingsFile& file, bool privateMode);
// The history section is erased first, and left empty in private mode.
void SaveViewerSearchSettings(const SettingsFile& file, bool privateMode,
                              const ViewerSearchSettings& settings);

// Smoothing: 0 none, 1 anti-aliased, 2 ClearType; another stored value sets none of them.
struct ViewerFontSettings {
  std::string name = "Courier New";
  int size = 8;
  int lineSpacing = -1;  // extra pixels between lines
  int smoothing = 2;
};

ViewerFontSettings LoadViewerFontSettings(const SettingsFile& file);
void SaveViewerFontSettings(const SettingsFile& file, const ViewerFontSettings& settings);

struct StringsListSize {
  int width = 290, height = 307;
};
StringsListSize LoadStringsListSize(const SettingsFile& file);
void SaveStringsListSize(const SettingsFile& file, const StringsListSize& size);

}  // namespace tavrix
