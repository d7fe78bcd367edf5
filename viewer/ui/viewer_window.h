// The viewer (TForm6): the program's one text window, for the script and its derived texts.
#pragma once
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "settings/centering.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"
#include "viewer/jump_sections.h"
#include "viewer/text_search.h"
#include "viewer/view_content.h"
#include "viewer/viewer_settings.h"

class QAction;
class QMenu;
class QsciScintilla;

namespace tavrix::ui {

class DocumentLoader;
class FontDialog;
class SearchDialog;
class StringsListWindow;
class ViewerStatusBar;

// What the viewer asks of the program around it; every member may be left empty.
struct ViewerHost {
  bool privateMode = false;
  std::function<bool()> installerLoaded;
  std::function<bool(ViewKind)> viewEnabled;  // the main window's [Registry], [Code], [INI]
  std::function<void(ViewKind)> showView;     // runs the main window's command for a kind
  std::function<void()> quitProgram;          // Quit: the main window closes too
  std::function<void()> closing;              // e.g. stops a running code extraction
  std::function<WindowRect()> mainWindowRect;
};

class ViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  ViewerWindow(const SettingsFile& settings, const LanguageTexts& texts, MessagePort& messages,
               ViewerHost host, QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Replaces the content and shows the window (restored and raised when it is already
  // visible); content asked for from the viewer's own View menu is shown in place.
  // Taken by value: a content handed over as a temporary moves in, so a large text is
  // never copied. A text of kBackgroundLoadBytes or more is loaded on a worker thread:
  // the window shows at once and the text follows (`Loading()` until then).
  void ShowContent(ViewerContent content);
  static constexpr std::size_t kBackgroundLoadBytes = 1u << 20;
  bool Loading() const;
  // After a new installer was listed: the shown script view is built again by the host.
  void RefreshCurrentView();
  // A new script was loaded: its section list becomes the Jump menu.
  void ScriptLoaded(std::string_view scriptText);

  ViewKind Kind() const { return content_.kind; }
  QsciScintilla* Editor() const { return editor_; }
  ViewerStatusBar* StatusPanels() const { return status_; }
  SearchDialog* Search() const { return search_; }
  FontDialog* Fonts() const { return font_; }
  StringsListWindow* Strings() const { return strings_; }
  const ViewerWindowSettings& Options() const { return options_; }
  const std::vector<JumpEntry>& JumpList() const { return jumps_; }

  // The editor's whole text, without a copy.
  std::string_view EditorText() const;
  // Caret to column 1 of a 0-based line; the line scrolled to the middle of the view.
  void CentreOnLine(int line);
  // The Jump menu's command for a caption; Msg65 when no line holds it any more.
  void JumpTo(const std::string& caption);
  // The font dialog's changes, applied at once.
  void ApplyFont(const ViewerFontSettings& font);
  const ViewerFontSettings& CurrentFont() const { return font_settings_; }
  // Save as (whole text) and Save selected text as.
  void SaveAs(bool selectionOnly);
  // The strings list of the shown listing.
  void OpenStringsList();

  // Marking of the selected word in the visible lines; searching suspends it.
  void UpdateSmartHighlight();
  void SetSmartHighlightOptions(SearchOptions options);
  bool SmartHighlightShown() const { return !smart_word_.empty(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildEditor();
  void ReplaceText(const std::string& text);
  bool LoadInBackground(std::string& text);
  void AdoptDocument(void* document);
  void ContentLoaded(std::vector<JumpEntry> jumps);
  void SuspendTextCommands();
  void ResumeTextCommands();
  void DropBackgroundLoad();
  void BringToFront();
  void BuildMenus();
  void BuildContextMenu();
  QAction* AddAction(QMenu* menu, const char* name, const QString& text,
                     const QKeySequence& shortcut, std::function<void()> run);
  void ApplyTexts();
  void ApplyOptions();
  void LoadSettingsOnce();
  void SaveSettings();
  void UpdateMenuState();
  void FillJumpMenu();
  void RunViewCommand(ViewKind kind);
  void SearchCommand(bool forceCopy);
  void FindNextCommand();
  void RefreshStatus();
  void RefreshCaret();
  void RefreshSelection();
  void RefreshMode();
  void RefreshLength();
  void RememberPosition();
  void RestorePosition();
  void ClearSmartHighlight();
  void ShowMessage(const std::string& text, MsgKind kind);

  const SettingsFile& settings_;
  const LanguageTexts& texts_;
  MessagePort& messages_;
  ViewerHost host_;

  ViewerContent content_;  // the text itself lives in the editor
  std::vector<JumpEntry> jumps_;
  ViewerWindowSettings options_;
  ViewerFontSettings font_settings_;
  bool settingsLoaded_ = false;
  bool inOwnCommand_ = false;
  bool replacingText_ = false;  // ReplaceText at work: its own changes are not edits
  struct Position {
    int firstLine = 0;
    int xOffset = 0;
  };
  std::map<ViewKind, Position> positions_;
  std::string smart_word_;
  SearchOptions smart_options_{false, true};
  bool searchWasVisible_ = false;

  QsciScintilla* editor_ = nullptr;
  std::unique_ptr<DocumentLoader> loader_;
  ViewerStatusBar* status_ = nullptr;
  SearchDialog* search_ = nullptr;
  FontDialog* font_ = nullptr;
  StringsListWindow* strings_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* optionsMenu_ = nullptr;
  QMenu* scrollMenu_ = nullptr;
  QMenu* jumpMenu_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  QAction* stringsAction_ = nullptr;
  std::map<QString, QAction*> actions_;  // by object name
  std::map<QString, bool> enabledBeforeLoad_;  // the actions' states while a text loads
};

}  // namespace tavrix::ui
