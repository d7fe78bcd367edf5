/*
 * The viewer window: a QScintilla editor above a ViewerStatusBar, with search, strings list and
 * font dialogs created as its children. ShowContent is the entry point. It remembers the previous
 * view's scroll position and drops any running background load. It then either loads the text at
 * once through ReplaceText or, for large texts, passes it to DocumentLoader and adopts the
 * finished document in the loader's callback. Both paths end in ContentLoaded, which sets the jump
 * entries, restores a remembered position and refreshes the status panels. Window settings load on
 * the first show and are saved on close.
 */
#include "viewer/ui/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "settings/message_text.h"
#include "settings/ui/window_placement.h"
#include "viewer/status_texts.h"
#include "viewer/ui/document_loader.h"
#include "viewer/ui/editor_style.h"
#include "viewer/ui/font_dialog.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/strings_list_window.h"
#include "viewer/ui/viewer_status_bar.h"

namespace tavrix::ui {

namespace {

using Sci = QsciScintillaBase;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ViewerWindow::ViewerWindow(const SettingsFile& settings, const LanguageTexts& texts,
                           MessagePort& messages, ViewerHost host, QWidget* parent)
    : QMainWindow(parent), settings_(settings), texts_(texts), messages_(messages),
      host_(std::move(host)) {
  setObjectName("TForm6");
  // The tag holds 0 until ShowContent stores the view kind in it.
  setProperty("tag", 0);
  resize(715, 405);
  BuildEditor();
  // The loader needs the editor, so BuildEditor must run first.
  loader_ = std::make_unique<DocumentLoader>(editor_);
  status_ = new ViewerStatusBar(this);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(editor_, 1);
  layout->addWidget(status_);
  setCentralWidget(central);
  BuildMenus();
  BuildContextMenu();
  ApplyTexts();
  ApplyOptions();

  // search_ is null before this line, which is why the textChanged handler checks it.
  search_ = new SearchDialog(*this, settings_, texts_, host_.privateMode);
  strings_ = new StringsListWindow(*this, settings_, texts_);
  // The font dialog applies the stored font as it is created.
  font_ = new FontDialog(*this, settings_, texts_, messages_);
  RefreshStatus();
}

ViewerWindow::~ViewerWindow() = default;

bool ViewerWindow::Loading() const { return loader_->Busy(); }

void ViewerWindow::BuildEditor() {
  editor_ = new QsciScintilla(this);
  editor_->setObjectName("SynEdit1");
  editor_->setUtf8(true);
  editor_->setMarginWidth(1, 0);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // With tracking on and a start width of 1, the horizontal scroll range grows to the widest line
  // shown.
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTH, 1);
  // Smart highlighting paints whole words with a green box under the text (its colour
  // follows the theme: StyleEditor).
  editor_->SendScintilla(Sci::SCI_INDICSETSTYLE, kWordMarkIndicator, Sci::INDIC_STRAIGHTBOX);
  editor_->SendScintilla(Sci::SCI_INDICSETALPHA, kWordMarkIndicator, 255);
  editor_->SendScintilla(Sci::SCI_INDICSETUNDER, kWordMarkIndicator, 1);
  editor_->installEventFilter(this);
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
    RefreshCaret();
  });
  connect(editor_, &QsciScintilla::selectionChanged, this, [this] {
    RefreshCaret();
    RefreshSelection();
    UpdateSmartHighlight();
  });
  connect(editor_, &QsciScintilla::textChanged, this, [this] {
    if (replacingText_) return;  // counted once when the new content is in
    RefreshLength();
    if (search_) search_->MarkCountStale();
  });
  connect(editor_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Updates the highlight on scroll only while a word is highlighted.
    if (!smart_word_.empty()) UpdateSmartHighlight();
  });
}

std::string_view ViewerWindow::EditorText() const {
  // SCI_GETCHARACTERPOINTER gives the document buffer itself, so the view is valid only until the
  // text changes again; an empty or missing buffer gives an empty view.
  const auto* data = static_cast<const char*>(editor_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
  const long length = editor_->SendScintilla(Sci::SCI_GETLENGTH);
  return data && length > 0 ? std::string_view(data, static_cast<std::size_t>(length)) : std::string_view();
}

void ViewerWindow::ShowContent(ViewerContent content) {
  // While a text is still loading the editor is empty: there is no place to remember.
  if (options_.rememberPosition && isVisible() && !loader_->Busy()) RememberPosition();
  DropBackgroundLoad();  // a content still loading gives way to this one
  ClearSmartHighlight();
  content_ = std::move(content);
  // The text is moved out, so content_ does not keep a second copy of it.
  std::string text = std::move(content_.text);
  content_.text.clear();
  setProperty("tag", static_cast<int>(content_.kind));
  stringsAction_->setVisible(content_.stringsList);
  status_->SetText(ViewerStatusBar::kCaptionPanel, Q(StatusCaption(content_, texts_)));

  // When the background load does not start, the text is loaded here at once instead.
  if (text.size() >= kBackgroundLoadBytes && LoadInBackground(text)) {
    BringToFront();
    return;
  }
  // Styling comes before the text is set.
  StyleEditor(editor_, content_.highlighter, font_settings_);
  SetSmoothing(editor_, font_settings_.smoothing);
  ReplaceText(text);
  ContentLoaded(content_.jumpMenu ? JumpEntries(text) : std::vector<JumpEntry>{});
  BringToFront();
}

void ViewerWindow::ReplaceText(const std::string& text) {
  // Loaded in one piece, without undo steps; NUL bytes are kept. The editor is not told of
  // the removal and the insertion: its accessibility layer would copy each whole text into
  // a UTF-16 string, which for a large script costs more than the loading itself. The
  // status bar and the search are refreshed afterwards instead.
  replacingText_ = true;
  // The current event mask is saved so it can be restored exactly after the load.
  const long eventMask = editor_->SendScintilla(Sci::SCI_GETMODEVENTMASK);
  editor_->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0L);
  editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0);
  editor_->SendScintilla(Sci::SCI_CLEARALL);
  if (!text.empty())
    editor_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
  editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
  editor_->SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
  replacingText_ = false;
  // An empty undo buffer and a save point leave the new text unmodified, with nothing to undo.
  editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  editor_->SendScintilla(Sci::SCI_SETSAVEPOINT);
  editor_->SendScintilla(Sci::SCI_GOTOPOS, 0);
}

bool ViewerWindow::LoadInBackground(std::string& text) {
  // The editor shows nothing and takes no input until the text is in; the window itself
  // stays usable, and another view or closing drops the load.
  ReplaceText(std::string());
  jumpMenu_->menuAction()->setVisible(false);
  // Commands resume whether or not loading succeeded; a null document means the text could not be
  // built.
  const bool started = loader_->Start(text, content_.jumpMenu, [this](void* document, std::vector<JumpEntry> jumps) {
    ResumeTextCommands();
    if (!document) {
      RefreshStatus();
      ShowMessage("Not enough memory to show the text.", MsgKind::Error);
      return;
    }
    AdoptDocument(document);
    ContentLoaded(std::move(jumps));
    if (isActiveWindow()) editor_->setFocus();
  });
  // Commands are suspended only when a load is really running.
  if (started) SuspendTextCommands();
  RefreshStatus();
  return started;
}

void ViewerWindow::SuspendTextCommands() {
  editor_->setEnabled(false);
  // Records each action's enabled state, so that ResumeTextCommands restores exactly these.
  for (const auto& [name, action] : actions_) enabledBeforeLoad_[name] = action->isEnabled();
  UpdateMenuState();  // sees the load under way
}

void ViewerWindow::ResumeTextCommands() {
  editor_->setEnabled(true);
  for (const auto& [name, enabled] : enabledBeforeLoad_) actions_[name]->setEnabled(enabled);
  // Clearing the record makes a second resume do nothing.
  enabledBeforeLoad_.clear();
}

void ViewerWindow::DropBackgroundLoad() {
  if (!loader_->Busy()) return;
  loader_->Cancel();
  ResumeTextCommands();
}

void ViewerWindow::AdoptDocument(void* document) {
  // Settings that belong to the document rather than the view are carried over.
  const long eolMode = editor_->SendScintilla(Sci::SCI_GETEOLMODE);
  const long codePage = editor_->SendScintilla(Sci::SCI_GETCODEPAGE);
  editor_->SendScintilla(Sci::SCI_SETDOCPOINTER, 0ul, document);
  editor_->SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0ul, document);  // the editor holds it now
  editor_->SendScintilla(Sci::SCI_SETEOLMODE, eolMode);
  editor_->SendScintilla(Sci::SCI_SETCODEPAGE, codePage);
  StyleEditor(editor_, content_.highlighter, font_settings_);
  SetSmoothing(editor_, font_settings_.smoothing);
  // Ends in the same state as ReplaceText: undo on and empty, unmodified, caret at the start.
  editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
  editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  editor_->SendScintilla(Sci::SCI_SETSAVEPOINT);
  editor_->SendScintilla(Sci::SCI_GOTOPOS, 0);
}

void ViewerWindow::ContentLoaded(std::vector<JumpEntry> jumps) {
  jumps_ = std::move(jumps);
  jumpMenu_->menuAction()->setVisible(!jumps_.empty());
  if (options_.rememberPosition) RestorePosition();
  search_->MarkCountStale();
  RefreshStatus();
}

void ViewerWindow::BringToFront() {
  // During the window's own view commands the window is not raised or activated again.
  if (inOwnCommand_) return;
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void ViewerWindow::RefreshCurrentView() {
  const ViewKind kind = content_.kind;
  // Only kinds from Registry to Script can be shown again, and only when the host gives a
  // callback.
  if (kind >= ViewKind::Registry && kind <= ViewKind::Script && host_.showView) host_.showView(kind);
}

void ViewerWindow::ScriptLoaded(std::string_view scriptText) {
  // File views keep their jump entries; other views take them from the script text.
  if (content_.kind != ViewKind::File) {
    jumps_ = JumpEntries(scriptText);
    jumpMenu_->menuAction()->setVisible(content_.jumpMenu && !jumps_.empty());
  }
}

void ViewerWindow::RunViewCommand(ViewKind kind) {
  if (!host_.showView) return;
  // The flag covers the whole host call, so a ShowContent inside it leaves the window where it is.
  inOwnCommand_ = true;
  host_.showView(kind);
  inOwnCommand_ = false;
}

void ViewerWindow::RememberPosition() {
  // Positions are kept per kind, and only for kinds from Registry to Script.
  if (content_.kind < ViewKind::Registry || content_.kind > ViewKind::Script) return;
  Position& p = positions_[content_.kind];
  p.firstLine = static_cast<int>(editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
  // The horizontal offset is stored only with both scrollbars; otherwise it is 0.
  p.xOffset = options_.bothScrollbars ? static_cast<int>(editor_->SendScintilla(Sci::SCI_GETXOFFSET)) : 0;
}

void ViewerWindow::RestorePosition() {
  auto it = positions_.find(content_.kind);
  if (it == positions_.end()) return;
  editor_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, it->second.firstLine);
  if (options_.bothScrollbars) editor_->SendScintilla(Sci::SCI_SETXOFFSET, it->second.xOffset);
}

void ViewerWindow::CentreOnLine(int line) {
  editor_->setCursorPosition(line, 0);
  const long onScreen = editor_->SendScintilla(Sci::SCI_LINESONSCREEN);
  editor_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, std::max<long>(0, line - onScreen / 2));
}

// Status panels.

void ViewerWindow::RefreshStatus() {
  RefreshCaret();
  RefreshSelection();
  RefreshMode();
  RefreshLength();
}

void ViewerWindow::RefreshCaret() {
  const long pos = editor_->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const long line = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
  const long column = editor_->SendScintilla(Sci::SCI_GETCOLUMN, pos);
  // Scintilla counts lines and columns from 0, and they are shown from 1.
  status_->SetText(0, Q(texts_.Get("ViewerSbt1")) + " " + QString::number(line + 1));
  status_->SetText(1, Q(texts_.Get("ViewerSbt2")) + " " + QString::number(column + 1));
}

void ViewerWindow::RefreshSelection() {
  const long from = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
  const long to = editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
  // The selection's byte range is converted to a character count.
  const std::int64_t count = CharacterCount(EditorText().substr(from, to - from));
  status_->SetText(4, Q(texts_.Get("ViewerSbt5")) + " " + QString::number(count));
}

void ViewerWindow::RefreshMode() {
  const bool overwrite = editor_->SendScintilla(Sci::SCI_GETOVERTYPE) != 0;
  status_->SetText(6, Q(texts_.Get(overwrite ? "ViewerSbt8" : "ViewerSbt9")));
}

void ViewerWindow::RefreshLength() {
  const long lines = editor_->SendScintilla(Sci::SCI_GETLINECOUNT);
  const std::int64_t characters = CharacterCount(EditorText());
  // The locale's decimal point is used, or '.' when it is empty.
  const QString point = QLocale().decimalPoint();
  status_->SetText(2, Q(texts_.Get("ViewerSbt3")) + " " + QString::number(lines));
  status_->SetText(ViewerStatusBar::kLengthPanel,
                   Q(texts_.Get("ViewerSbt4")) + " " +
                       Q(AbbreviatedLength(characters, point.isEmpty() ? '.' : point.at(0).toLatin1())));
  // The hint holds the exact character count behind the shortened figure.
  status_->SetHint(ViewerStatusBar::kLengthPanel, QString::number(characters));
}

// Window life.

void ViewerWindow::LoadSettingsOnce() {
  if (settingsLoaded_) return;
  settingsLoaded_ = true;
  // Falls back to a 1024 by 768 area when the window has no screen.
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // Without a host rectangle, the main window is taken to cover the whole area.
  const WindowRect main = host_.mainWindowRect ? host_.mainWindowRect() : WindowRect{0, 0, area.width(), area.height()};
  options_ = LoadViewerWindowSettings(settings_, host_.privateMode, main, area.width(), area.height());
  PlaceInsideScreen(this, {options_.left, options_.top, options_.width, options_.height});
  if (options_.zoomed) setWindowState(windowState() | Qt::WindowMaximized);
  ApplyOptions();
}

void ViewerWindow::SaveSettings() {
  // While maximised, the stored normal geometry stays as it was.
  options_.zoomed = isMaximized();
  if (!options_.zoomed) {
    // The frame's corner and the client's size: what PlaceInsideScreen puts back.
    options_.left = x();
    options_.top = y();
    options_.width = width();
    options_.height = height();
  }
  SaveViewerWindowSettings(settings_, host_.privateMode, options_);
}

void ViewerWindow::showEvent(QShowEvent* event) {
  LoadSettingsOnce();
  QMainWindow::showEvent(event);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A window whose settings were never loaded does not overwrite them.
  if (settingsLoaded_) SaveSettings();
  // The position is remembered before DropBackgroundLoad, and not while a load has emptied the
  // editor.
  if (options_.rememberPosition && !loader_->Busy()) RememberPosition();
  DropBackgroundLoad();
  search_->close();
  if (host_.closing) host_.closing();
  QMainWindow::closeEvent(event);
}

void ViewerWindow::changeEvent(QEvent* event) {
  // The search dialog goes away with a minimised viewer and comes back with it.
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized()) {
      searchWasVisible_ = search_->isVisible();
      search_->hide();
    } else if (searchWasVisible_) {
      searchWasVisible_ = false;
      search_->show();
    }
  }
  QMainWindow::changeEvent(event);
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  // Insert switches overtype, so the mode panel is refreshed when the key is released.
  if (watched == editor_ && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert)
    RefreshMode();
  // A new theme (the desktop's or one set on the window): the colours are derived again.
  if (watched == editor_ && event->type() == QEvent::PaletteChange)
    StyleEditor(editor_, content_.highlighter, font_settings_);
  return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::ShowMessage(const std::string& text, MsgKind kind) {
  MessageRequest request = OkMessage(text, kind, texts_);
  // The window's object name is given as the owner of the message.
  request.owner = objectName().toStdString();
  messages_.MsgDlg(request);
}

}  // namespace tavrix::ui
