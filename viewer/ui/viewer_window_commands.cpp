// The viewer's menus, options, saving, jumps and smart highlighting.
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMimeDatabase>
#include <QFileInfo>
#include <QRandomGenerator>
#include <Qsci/qsciscintilla.h>

#include "settings/language_texts.h"
#include "viewer/ui/editor_style.h"
#include "viewer/ui/font_dialog.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/strings_list_window.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

using Sci = QsciScintillaBase;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "Registry file (*.reg)": the type's description, or the extension's name when the
// system knows none.
QString FilterFor(const std::string& extension) {
  const QString ext = Q(extension);
  // Prepending "x" gives the database a file name whose extension is `ext`, so ".reg" is looked up
  // as "x.reg"; MatchExtension matches on the name alone and never reads a file.
  const QMimeType type = QMimeDatabase().mimeTypeForFile("x" + ext, QMimeDatabase::MatchExtension);
  // A default type means the system knows no type for the extension. Then ".reg" becomes "REG
  // file": `mid(1)` drops the leading dot, so extensions are expected to start with one.
  QString name = type.isDefault() ? ext.mid(1).toUpper() + " file" : type.comment();
  return name + " (*" + ext + ")";
}

}  // namespace

// Creates an action owned by the window and records it in `actions_` under its object name, where
// the other methods look it up. A repeated name replaces the earlier map entry.
QAction* ViewerWindow::AddAction(QMenu* menu, const char* name, const QString& text,
                                 const QKeySequence& shortcut, std::function<void()> run) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  // The `run` callback is moved into the slot, and the triggered signal's checked flag is ignored.
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  if (menu) menu->addAction(action);
  addAction(action);  // shortcuts work while the menus are closed
  actions_[name] = action;
  return action;
}

void ViewerWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  fileMenu_ = bar->addMenu("File");
  fileMenu_->setObjectName("File1");
  // Action texts start empty here and are filled by ApplyTexts from the language texts. The Edit
  // commands keep the fixed English texts given below.
  AddAction(fileMenu_, "Saveas1", "", QKeySequence("Ctrl+S"), [this] { SaveAs(false); });
  AddAction(fileMenu_, "Saveselectedtextas2", "", {}, [this] { SaveAs(true); });
  fileMenu_->addSeparator();
  AddAction(fileMenu_, "Exit1", "", {}, [this] { close(); });
  // Exit2 closes the viewer first and then asks the host to quit the whole program.
  AddAction(fileMenu_, "Exit2", "", QKeySequence("Shift+F4"), [this] {
    close();
    if (host_.quitProgram) host_.quitProgram();
  });

  editMenu_ = bar->addMenu("Edit");
  editMenu_->setObjectName("Edit1");
  AddAction(editMenu_, "Undo1", "Undo", {}, [this] { editor_->undo(); });
  editMenu_->addSeparator();
  AddAction(editMenu_, "Cut1", "Cut", {}, [this] { editor_->cut(); });
  AddAction(editMenu_, "Copy1", "Copy", {}, [this] { editor_->copy(); });
  AddAction(editMenu_, "Paste1", "Paste", {}, [this] { editor_->paste(); });
  AddAction(editMenu_, "Delete1", "Delete", {}, [this] { editor_->removeSelectedText(); });
  editMenu_->addSeparator();
  AddAction(editMenu_, "Selectall1", "Select all", {}, [this] { editor_->selectAll(); });

  viewMenu_ = bar->addMenu("View");
  viewMenu_->setObjectName("View1");
  // Every action is enabled again whenever a menu closes, so this shortcut can fire at any time.
  // The host check inside the lambda is what keeps Script from running without an installer.
  AddAction(viewMenu_, "Script1", "", QKeySequence("Ctrl+`"), [this] {
    if (host_.installerLoaded && host_.installerLoaded()) RunViewCommand(ViewKind::Script);
  });
  // `sections` and `keys` run in parallel by index: Registry gets Ctrl+1, Code Ctrl+2 and INI
  // Ctrl+3.
  const std::pair<const char*, ViewKind> sections[] = {{"Registrysection1", ViewKind::Registry},
                                                       {"Codesection1", ViewKind::Code},
                                                       {"INIsection1", ViewKind::Ini}};
  const char* keys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3"};
  for (int i = 0; i < 3; ++i) {
    const ViewKind kind = sections[i].second;
    AddAction(viewMenu_, sections[i].first, "", QKeySequence(keys[i]), [this, kind] {
      if (host_.viewEnabled && host_.viewEnabled(kind)) RunViewCommand(kind);
    });
  }
  viewMenu_->addSeparator();
  AddAction(viewMenu_, "Search2", "", QKeySequence("Ctrl+F"), [this] { SearchCommand(false); });
  AddAction(viewMenu_, "Findnext1", "", QKeySequence("F3"), [this] { FindNextCommand(); });
  // With no menu, this command exists only as the window-level shortcut Ctrl+Shift+F.
  AddAction(nullptr, "SearchCopy1", "", QKeySequence("Ctrl+Shift+F"), [this] { SearchCommand(true); });

  optionsMenu_ = bar->addMenu("Options");
  optionsMenu_->setObjectName("Options1");
  // The toggle helper writes the checked state into the given `ViewerWindowSettings` field through
  // a pointer-to-member and reapplies the options. Its triggered callback is empty because the
  // state arrives through `toggled`.
  auto toggle = [this](const char* name, bool ViewerWindowSettings::*field) {
    QAction* a = AddAction(optionsMenu_, name, "", {}, [] {});
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this, field](bool on) {
      options_.*field = on;
      ApplyOptions();
    });
  };
  toggle("Highlightcurrentline2", &ViewerWindowSettings::highlightCurrentLine);
  toggle("Showgutter2", &ViewerWindowSettings::showGutter);
  toggle("Showrightedge2", &ViewerWindowSettings::showRightEdge);
  scrollMenu_ = optionsMenu_->addMenu("");
  scrollMenu_->setObjectName("Scrollbars1");
  // A QActionGroup is exclusive by default. Only Both2 is connected: checking Vertical2 unchecks
  // Both2, and the resulting `toggled(false)` sets `bothScrollbars` to false.
  auto* group = new QActionGroup(this);
  for (const char* name : {"Both2", "Vertical2"}) {
    QAction* a = AddAction(scrollMenu_, name, "", {}, [] {});
    a->setCheckable(true);
    group->addAction(a);
  }
  connect(actions_["Both2"], &QAction::toggled, this, [this](bool on) {
    options_.bothScrollbars = on;
    ApplyOptions();
  });
  scrollMenu_->addSeparator();
  QAction* autoShow = AddAction(scrollMenu_, "autoshowhide1", "", {}, [] {});
  autoShow->setCheckable(true);
  connect(autoShow, &QAction::toggled, this, [this](bool on) {
    options_.autoScrollbars = on;
    ApplyOptions();
  });
  toggle("Rememberposition1", &ViewerWindowSettings::rememberPosition);
  toggle("Smarthighlighting1", &ViewerWindowSettings::smartHighlighting);
  // Word wrap is not held in `options_`, and ApplyOptions neither sets nor checks it. Its state
  // lives only in the editor.
  QAction* wrap = AddAction(optionsMenu_, "Wordwrap2", "", {}, [] {});
  wrap->setCheckable(true);
  connect(wrap, &QAction::toggled, this, [this](bool on) {
    editor_->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  });
  optionsMenu_->addSeparator();
  AddAction(optionsMenu_, "Font1", "", {}, [this] { font_->Open(); });

  jumpMenu_ = bar->addMenu("Jump");
  jumpMenu_->setObjectName("Jump1");
  // The Jump menu starts hidden and is filled afresh from `jumps_` each time it opens.
  jumpMenu_->menuAction()->setVisible(false);
  connect(jumpMenu_, &QMenu::aboutToShow, this, [this] { FillJumpMenu(); });

  // The strings command sits directly on the menu bar as a hidden action, with no menu of its own.
  stringsAction_ = AddAction(nullptr, "StringsList1", "", {}, [this] { OpenStringsList(); });
  bar->addAction(stringsAction_);
  stringsAction_->setVisible(false);

  // Enabled states are worked out only while a menu is open. On hide, every action in `actions_`
  // is enabled again so its keyboard shortcut keeps working. Save as, Search and Find next then
  // guard themselves against an empty text.
  for (QMenu* menu : {fileMenu_, editMenu_, viewMenu_}) {
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuState(); });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      for (auto& [name, action] : actions_) action->setEnabled(true);
    });
  }
  connect(optionsMenu_, &QMenu::aboutToShow, this, [this] {
    // The Word wrap entry is shown only if Shift is held at the moment the Options menu opens.
    actions_["Wordwrap2"]->setVisible(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  });
}

// This needs BuildMenus to have run first: `actions_[original]` must already hold each main-menu
// action, or `source` would be null.
void ViewerWindow::BuildContextMenu() {
  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName("PopupMenu1");
  const std::pair<const char*, const char*> same[] = {
      {"Undo2", "Undo1"}, {"Cut2", "Cut1"},   {"Copy2", "Copy1"},           {"Paste2", "Paste1"},
      {"Delete2", "Delete1"}, {"Selectall2", "Selectall1"}, {"Search1", "Search2"},
      {"Findnext2", "Findnext1"}};
  for (const auto& [name, original] : same) {
    QAction* source = actions_[original];
    // Each popup entry just triggers its main-menu twin. It copies that action's current text, and
    // ApplyTexts later resets only Search1 and Findnext2.
    AddAction(contextMenu_, name, source->text(), {}, [source] { source->trigger(); });
    if (std::string_view(name) == "Delete2" || std::string_view(name) == "Selectall2")
      contextMenu_->addSeparator();
  }
  // Qt emits `customContextMenuRequested` only when the editor's context-menu policy is
  // Qt::CustomContextMenu.
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The states are computed before the modal `exec`, and all actions are enabled again once it
    // returns, matching the menu-bar menus.
    UpdateMenuState();
    contextMenu_->exec(editor_->mapToGlobal(pos));
    for (auto& [name, action] : actions_) action->setEnabled(true);
  });
}

void ViewerWindow::ApplyTexts() {
  // Every name in `keys` must already be in `actions_`, so this runs after both menus are built;
  // Search1 and Findnext2 come from the popup menu.
  setWindowTitle(Q(texts_.Get("ViewerFrm")));
  fileMenu_->setTitle(Q(texts_.Get("ViewerMmA1")));
  editMenu_->setTitle(Q(texts_.Get("ViewerMmB1")));
  viewMenu_->setTitle(Q(texts_.Get("ViewerMmC1")));
  optionsMenu_->setTitle(Q(texts_.Get("ViewerMmD1")));
  scrollMenu_->setTitle(Q(texts_.Get("ViewerMmD5")));
  jumpMenu_->setTitle(Q(texts_.Get("ViewerMmE1")));
  const std::pair<const char*, const char*> keys[] = {
      {"Saveas1", "ViewerMmA2"},         {"Saveselectedtextas2", "ViewerMmA3"},
      {"Exit1", "ViewerMmA4"},           {"Exit2", "ViewerMmA5"},
      {"Script1", "ViewerMmC2"},         {"Registrysection1", "ViewerMmC3"},
      {"Codesection1", "ViewerMmC4"},    {"INIsection1", "ViewerMmC5"},
      {"Search2", "ViewerMmC6"},         {"Findnext1", "ViewerMmC7"},
      {"Highlightcurrentline2", "ViewerMmD2"}, {"Showgutter2", "ViewerMmD3"},
      {"Showrightedge2", "ViewerMmD4"},  {"Both2", "ViewerMmD6"},
      {"Vertical2", "ViewerMmD7"},       {"autoshowhide1", "ViewerMmD8"},
      {"Rememberposition1", "ViewerMmD9"}, {"Smarthighlighting1", "ViewerMmD10"},
      {"Wordwrap2", "ViewerMmD11"},      {"Font1", "ViewerMmD12"},
      {"StringsList1", "ViewerMmF1"},    {"Search1", "ViewerPm1"},
      {"Findnext2", "ViewerPm2"}};
  for (const auto& [name, key] : keys) actions_[name]->setText(Q(texts_.Get(key)));
}

void ViewerWindow::ApplyOptions() {
  // `checks` mirrors `options_` onto the menu check marks. Vertical2 is simply the negation of
  // `bothScrollbars`.
  const std::pair<const char*, bool> checks[] = {
      {"Highlightcurrentline2", options_.highlightCurrentLine},
      {"Showgutter2", options_.showGutter},
      {"Showrightedge2", options_.showRightEdge},
      {"Both2", options_.bothScrollbars},
      {"Vertical2", !options_.bothScrollbars},
      {"autoshowhide1", options_.autoScrollbars},
      {"Rememberposition1", options_.rememberPosition},
      {"Smarthighlighting1", options_.smartHighlighting}};
  for (const auto& [name, on] : checks) {
    QAction* a = actions_[name];
    // The blocker stops `setChecked` from emitting `toggled`, which would otherwise call
    // ApplyOptions again from inside itself.
    const QSignalBlocker block(a);
    a->setChecked(on);
  }
  editor_->setCaretLineVisible(options_.highlightCurrentLine);
  editor_->setMarginLineNumbers(0, options_.showGutter);
  // The gutter is made wide enough for the text "000000" in the margin's font, so a font change
  // needs this to run again.
  editor_->setMarginWidth(0, options_.showGutter ? QString("000000") : QString());
  editor_->setEdgeMode(options_.showRightEdge ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
  editor_->setEdgeColumn(80);
  // Auto show/hide picks "as needed" over "always on" for the vertical bar. The horizontal bar
  // follows the same policy only when both bars are chosen; otherwise it is off in Qt and in
  // Scintilla alike.
  const Qt::ScrollBarPolicy policy = options_.autoScrollbars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  editor_->setVerticalScrollBarPolicy(policy);
  editor_->setHorizontalScrollBarPolicy(options_.bothScrollbars ? policy : Qt::ScrollBarAlwaysOff);
  editor_->SendScintilla(Sci::SCI_SETHSCROLLBAR, options_.bothScrollbars ? 1 : 0);
  // Turning smart highlighting off removes marks already drawn.
  if (!options_.smartHighlighting) ClearSmartHighlight();
}

void ViewerWindow::UpdateMenuState() {
  // Nothing works on the text while it is still loading.
  const bool ready = !Loading();
  // SCI_GETLENGTH counts bytes, so "has text" means at least one byte.
  const bool hasText = ready && editor_->SendScintilla(Sci::SCI_GETLENGTH) > 0;
  const bool selected = ready && editor_->hasSelectedText();
  const bool loaded = host_.installerLoaded && host_.installerLoaded();
  auto enabled = [this](ViewKind kind) { return host_.viewEnabled && host_.viewEnabled(kind); };
  const std::pair<const char*, bool> states[] = {
      {"Script1", loaded},
      {"Registrysection1", enabled(ViewKind::Registry)},
      {"Codesection1", enabled(ViewKind::Code)},
      {"INIsection1", enabled(ViewKind::Ini)},
      {"Paste1", ready && QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText()},
      {"Undo1", ready && editor_->isUndoAvailable()},
      {"Copy1", selected}, {"Cut1", selected}, {"Delete1", selected},
      {"Saveselectedtextas2", selected},
      {"Saveas1", hasText}, {"Search2", hasText}, {"Selectall1", hasText},
      {"Findnext1", hasText && (selected || !search_->SearchText().isEmpty())}};
  for (const auto& [name, on] : states) actions_[name]->setEnabled(on);
  const std::pair<const char*, const char*> context[] = {
      {"Undo2", "Undo1"}, {"Cut2", "Cut1"}, {"Copy2", "Copy1"}, {"Paste2", "Paste1"},
      {"Delete2", "Delete1"}, {"Selectall2", "Selectall1"}, {"Search1", "Search2"},
      {"Findnext2", "Findnext1"}};
  // The popup entries copy the enabled state of their main-menu twins, which must be set in the
  // loop above first.
  for (const auto& [name, original] : context) actions_[name]->setEnabled(actions_[original]->isEnabled());
}

void ViewerWindow::FillJumpMenu() {
  jumpMenu_->clear();
  for (const JumpEntry& entry : jumps_) {
    // Doubling "&" keeps captions such as "A&B" from turning a letter into a keyboard mnemonic.
    auto* action = jumpMenu_->addAction(Q(entry.caption).replace("&", "&&"));
    action->setObjectName(QString("jump_name_function%1%2").arg(entry.line).arg(QRandomGenerator::global()->bounded(999)));
    // The caption, not the stored line, is captured, so JumpTo searches the current text when the
    // entry is chosen.
    const std::string caption = entry.caption;
    connect(action, &QAction::triggered, this, [this, caption] { JumpTo(caption); });
  }
}

void ViewerWindow::JumpTo(const std::string& caption) {
  const auto line = FindJumpLine(EditorText(), caption);
  if (!line) {
    // A caption that no line holds any more is reported through Msg65 with the caption filled in,
    // and the caret stays where it was.
    ShowMessage(FillPattern(texts_.Get("Msg65"), {caption}), MsgKind::Information);
    return;
  }
  editor_->setCursorPosition(*line, 0);
  // The caret moves to column 1 of the line, and that line is scrolled to the top rather than
  // centred as CentreOnLine does.
  editor_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, *line);
  editor_->setFocus();
}

void ViewerWindow::OpenStringsList() {
  // Nothing opens when the shown content carries no strings list.
  if (content_.stringsList) strings_->Open();
}

void ViewerWindow::ApplyFont(const ViewerFontSettings& font) {
  font_settings_ = font;
  StyleEditor(editor_, content_.highlighter, font_settings_);
  SetLineSpacing(editor_, font_settings_.lineSpacing);
  SetSmoothing(editor_, font_settings_.smoothing);
  // The options and word marks are applied again after restyling, so the gutter width and marks
  // fit the new font.
  ApplyOptions();
  UpdateSmartHighlight();
}

// Search commands.

void ViewerWindow::SearchCommand(bool forceCopy) {
  // The copying variant (Ctrl+Shift+F) still opens the dialog on an empty text; plain Search does
  // nothing then.
  if (!forceCopy && editor_->SendScintilla(Sci::SCI_GETLENGTH) == 0) return;
  const QString selection = editor_->selectedText();
  const bool oneLine = !selection.isEmpty() && !selection.contains('\n') && !selection.contains('\r');
  // A one-line selection becomes the search text only when forced or when no search text exists
  // yet. With "foo" already stored, selecting "bar" and pressing Ctrl+F keeps "foo".
  if (oneLine && (forceCopy || search_->SearchText().isEmpty())) search_->TakeSearchText(selection, false);
  search_->show();
  search_->raise();
  search_->activateWindow();
}

void ViewerWindow::FindNextCommand() {
  if (editor_->SendScintilla(Sci::SCI_GETLENGTH) == 0) return;
  const QString selection = editor_->selectedText();
  // A one-line selection that differs from the stored search text replaces it first, so F3 on a
  // selected word searches for that word.
  if (!selection.isEmpty() && !selection.contains('\n') && !selection.contains('\r') &&
      selection != search_->SearchText())
    search_->TakeSearchText(selection, true);
  search_->FindNext(search_->SearchText());
}

// Saving.

void ViewerWindow::SaveAs(bool selectionOnly) {
  // Nothing is offered when there is nothing to write: no selection for a selection save, or an
  // empty text for a whole-text save.
  if (selectionOnly ? !editor_->hasSelectedText() : editor_->SendScintilla(Sci::SCI_GETLENGTH) == 0) return;
  const SaveOffer offer = SaveOfferFor(content_);
  QStringList filters;
  for (const std::string& ext : offer.extensions) filters << FilterFor(ext);
  // With no extensions offered, the single filter "(*)" lets any name through.
  if (filters.isEmpty()) filters << "(*)";

  QFileDialog dialog(this);
  dialog.setObjectName("SaveDialog1");
  // The Qt-drawn dialog is required: the filter lambda looks up its "fileNameEdit" child, which a
  // native dialog does not have.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDirectory(Q(options_.lastSaveDir));
  dialog.selectFile(Q(offer.defaultName));
  // Switching the filter switches the extension of the typed name.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &offer](const QString& filter) {
    const int index = filters.indexOf(filter);
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    // A filter's index in `filters` matches its extension in `offer.extensions`. The "(*)"
    // fallback has no extension and is left alone.
    if (index < 0 || index >= static_cast<int>(offer.extensions.size()) || !name) return;
    name->setText(Q(WithExtension(name->text().toStdString(), offer.extensions[index])));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

  const QString path = dialog.selectedFiles().first();
  std::string text;
  if (selectionOnly) {
    // Selection positions are byte offsets into the editor text. A selection from 10 to 25 saves
    // the 15 bytes starting at offset 10.
    const long from = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long to = editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
    text = std::string(EditorText().substr(from, to - from));
  } else {
    text = std::string(EditorText());
  }
  if (!WriteFileAtomically(path.toStdString(), text)) {
    // This error text is fixed English and is not taken from the language texts.
    ShowMessage("Cannot write the file \"" + path.toStdString() + "\".", MsgKind::Error);
    return;
  }
  // The folder is remembered with a trailing "/" and only after a successful write.
  options_.lastSaveDir = QFileInfo(path).absolutePath().toStdString() + "/";
}

// Smart highlighting.

void ViewerWindow::ClearSmartHighlight() {
  // An empty `smart_word_` means no marks are drawn, so nothing needs clearing. Otherwise the mark
  // indicator is cleared from the whole document.
  if (smart_word_.empty()) return;
  smart_word_.clear();
  editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kWordMarkIndicator);
  editor_->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0, editor_->SendScintilla(Sci::SCI_GETLENGTH));
}

void ViewerWindow::SetSmartHighlightOptions(SearchOptions options) {
  smart_options_ = options;
  // New options redraw the marks only when a word is currently marked.
  if (!smart_word_.empty()) UpdateSmartHighlight();
}

void ViewerWindow::UpdateSmartHighlight() {
  ClearSmartHighlight();
  // Marks are never drawn while the search dialog reports a running search, nor with the option
  // off.
  if (!options_.smartHighlighting || (search_ && search_->Running())) return;
  const long from = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
  const long to = editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
  // The selection must be exactly one word. In "foo bar", selecting 0..3 passes; selecting 0..2
  // ("fo") fails because the word ends at 3.
  if (from == to || editor_->SendScintilla(Sci::SCI_WORDSTARTPOSITION, from, 1) != from ||
      editor_->SendScintilla(Sci::SCI_WORDENDPOSITION, from, 1) != to)
    return;
  smart_word_ = std::string(EditorText().substr(from, to - from));

  const long firstVisible = editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  const long firstLine = editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible);
  // Only the visible lines are searched, plus one line beyond the count on screen so a partly
  // shown bottom line is covered.
  const long lastLine = editor_->SendScintilla(
      Sci::SCI_DOCLINEFROMVISIBLE, firstVisible + editor_->SendScintilla(Sci::SCI_LINESONSCREEN) + 1);
  long start = editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
  const long end = editor_->SendScintilla(Sci::SCI_GETLINEENDPOSITION, lastLine);
  int flags = (smart_options_.wholeWord ? Sci::SCFIND_WHOLEWORD : 0) |
              (smart_options_.matchCase ? Sci::SCFIND_MATCHCASE : 0);
  editor_->SendScintilla(Sci::SCI_SETSEARCHFLAGS, flags);
  editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kWordMarkIndicator);
  while (start < end) {
    editor_->SendScintilla(Sci::SCI_SETTARGETRANGE, start, end);
    const long hit = editor_->SendScintilla(Sci::SCI_SEARCHINTARGET, smart_word_.size(), smart_word_.c_str());
    if (hit < 0) break;
    const long hitEnd = editor_->SendScintilla(Sci::SCI_GETTARGETEND);
    // The selected word itself is not marked; only its other occurrences are.
    if (hit != from) editor_->SendScintilla(Sci::SCI_INDICATORFILLRANGE, hit, hitEnd - hit);
    // Taking the larger of `hitEnd` and `hit + 1` guarantees that each pass moves forward, even
    // after an empty match.
    start = std::max(hitEnd, hit + 1);
  }
}

}  // namespace tavrix::ui
