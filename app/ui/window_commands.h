// The main window's secondary windows and option commands: setup properties, installer
// search, shell integration, option toggles, external editors, help, links and About.
#pragma once
#include <QObject>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "settings/web_links.h"

namespace tavrix::ui {

class AboutWindow;
class ExternalEditorsDialog;
class InstallerSearchWindow;
class SetupPropertiesWindow;
struct WindowServices;

class WindowCommands : public QObject {
  Q_OBJECT
 public:
  // applicationsFolder: where the .desktop entry goes, empty for the user's; helpPage: the
  // shipped help page, empty for the online help.
  WindowCommands(WindowServices& services, std::string applicationsFolder, std::string helpPage);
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

  WindowServices& s_;
  // "Process internal embedded files" was switched while a job ran: the list is taken
  // again once it has ended, so the item's tick and the list agree.
  bool relistAfterJob_ = false;
  std::string applicationsFolder_;
  std::string helpPage_;
  SetupPropertiesWindow* properties_ = nullptr;
  InstallerSearchWindow* search_ = nullptr;
  ExternalEditorsDialog* editors_ = nullptr;
  AboutWindow* about_ = nullptr;
  std::function<void(const QUrl&)> openUrl_;
};

}  // namespace tavrix::ui
