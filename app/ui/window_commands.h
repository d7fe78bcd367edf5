// The main window's secondary windows and option commands: setup properties, installer
// search, shell integration, option toggles, external editors, help, links and About.
#pragma once
#include <QObject>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "core/ports.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"
#include "settings/web_links.h"

class QMainWindow;

namespace tavrix {
class OpenPipeline;
class UnpackerRunner;
}

namespace tavrix::ui {

class AboutWindow;
class ExternalEditorsDialog;
class InstallerSearchWindow;
class MainStatusBar;
class SetupPropertiesWindow;
struct MainMenus;

// What the controller works with; all of it belongs to the main window.
struct WindowCommandsSetup {
  QMainWindow* window;
  MainMenus& menus;
  MainStatusBar* status;
  AppState& state;
  MainSettings& settings;
  const SettingsFile& settingsFile;
  const LanguageTexts& texts;
  MessagePort& messages;
  UnpackerRunner& runner;
  OpenPipeline& pipeline;
  // Runs one open with Stop shown (the main window's RunOpen).
  std::function<void(const std::function<void()>&)> runOpen;
  std::string applicationsFolder;  // where the .desktop entry goes; empty: the user's
  std::string helpPage;            // the shipped help page; empty: the online help
};

class WindowCommands : public QObject {
  Q_OBJECT
 public:
  explicit WindowCommands(WindowCommandsSetup setup);
  ~WindowCommands() override;

  // Connects the menu items, the version panel and the option toggles.
  void Connect();
  // The shell integration's state read back when the main window first shows.
  void CheckAssociationAtStart();

  void ShowSetupProperties();
  void ShowInstallerFileProperties();  // Properties1
  void ShowInstallerSearch(const std::vector<std::string>& items);
  void SetAssociation(bool on);
  void EditEditor(int editor);
  void OpenHelp();
  void OpenLink(WebLink link);
  void ShowAbout();
  void ApplyTexts();
  // ChildWindowsOnTop for the installer search window.
  void ApplyOnTop(int mode, bool mainMaximized);
  // The windows that close with the main window.
  void CloseWindows();

  SetupPropertiesWindow* Properties() const { return properties_; }
  InstallerSearchWindow* Search() const { return search_; }
  ExternalEditorsDialog* Editors() const { return editors_; }
  AboutWindow* About() const { return about_; }
  // Replaces the browser; for tests.
  void SetUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }

 private:
  void UpdateEditorCaptions();

  WindowCommandsSetup s_;
  SetupPropertiesWindow* properties_ = nullptr;
  InstallerSearchWindow* search_ = nullptr;
  ExternalEditorsDialog* editors_ = nullptr;
  AboutWindow* about_ = nullptr;
  std::function<void(const QUrl&)> openUrl_;
};

}  // namespace tavrix::ui
