/*
 * Shows unpacker console output in a black, unwrapped, monospaced text area that the runner fills,
 * clears and scrolls through the log-port methods. Each right click builds a fresh context menu
 * whose items are enabled for the text, selection and clipboard as they are at that moment. Saving
 * asks for a file through a replaceable dialog, then writes every line as UTF-8 followed by CR LF.
 * The last save folder is read from the shared settings before each dialog and written back after
 * each successful save.
 */
#include "extract/ui/log_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSaveFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>

#include "platform/folders.h"

namespace tavrix::ui {

// The custom menu policy sends right clicks to ShowContextMenu instead of the editor's own menu.
LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TForm2");
  setWindowTitle("InnoUnp log");
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setStyleSheet("QPlainTextEdit { background: black; color: white; }");
  // The selection stays visible while another window has the focus.
  QPalette palette = memo_->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  memo_->setPalette(palette);
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(memo_, &QWidget::customContextMenuRequested, this, &LogWindow::ShowContextMenu);
  setCentralWidget(memo_);
  // When Consolas is not installed the font falls back to Terminal, which is also one of the Font
  // submenu's three choices.
  const bool hasConsolas = QFontDatabase::families().contains("Consolas");
  UseFont(hasConsolas ? "Consolas" : "Terminal");
  // The home folder is only the first default: a non-empty LastSaveDir setting replaces it at
  // every save.
  lastSaveDir_ = QString::fromStdString(platform::HomeFolder());
  resize(715, 405);
}

// A minimized window counts as not showing even though isVisible() is true.
bool LogWindow::IsShowing() const { return isVisible() && !isMinimized(); }

void LogWindow::Clear() { memo_->clear(); }

// The lines are joined into one block so that a single append adds them all as new paragraphs. For
// example, {"a", "b"} becomes "a\nb". An empty vector returns early, so no blank line is ever
// appended.
void LogWindow::AppendLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  QString block;
  for (const auto& line : lines) {
    if (!block.isEmpty()) block += '\n';
    block += QString::fromStdString(line);
  }
  // Repainting is switched off around the append, so a large block is drawn once rather than
  // during the insertion.
  memo_->setUpdatesEnabled(false);
  memo_->appendPlainText(block);
  memo_->setUpdatesEnabled(true);
}

void LogWindow::SetText(const std::string& text) { memo_->setPlainText(QString::fromStdString(text)); }

void LogWindow::ScrollToEnd() {
  QTextCursor cursor = memo_->textCursor();
  cursor.movePosition(QTextCursor::End);
  memo_->setTextCursor(cursor);
  memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

// The signal comes first, so its handlers can fill the text before the window appears. raise() and
// activateWindow() bring an already open window to the front.
void LogWindow::Show() {
  emit aboutToShow();
  show();
  raise();
  activateWindow();
}

void LogWindow::UseFont(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::Monospace);
  memo_->setFont(font);
}

// Enabled states are read once at build time, so a menu kept past this moment shows stale states.
// Font items are checked only when the current family matches their name.
std::unique_ptr<QMenu> LogWindow::MakeContextMenu() {
  const bool hasSelection = memo_->textCursor().hasSelection();
  const bool hasText = !memo_->document()->isEmpty();
  auto owned = std::make_unique<QMenu>(this);
  QMenu& menu = *owned;
  menu.addAction(tr("Undo"), memo_, &QPlainTextEdit::undo)->setEnabled(memo_->document()->isUndoAvailable());
  menu.addSeparator();
  menu.addAction(tr("Cut"), memo_, &QPlainTextEdit::cut)->setEnabled(hasSelection);
  auto* copy = menu.addAction(tr("Copy"), memo_, &QPlainTextEdit::copy);
  copy->setObjectName("copy1");
  copy->setEnabled(hasSelection);
  menu.addAction(tr("Paste"), memo_, &QPlainTextEdit::paste)
      ->setEnabled(!QApplication::clipboard()->text().isEmpty());
  // The cursor copy edits the same document, so removing its selection deletes the selected text
  // in the view.
  menu.addAction(tr("Delete"), memo_, [this] { memo_->textCursor().removeSelectedText(); })->setEnabled(hasSelection);
  menu.addSeparator();
  auto* selectAll = menu.addAction(tr("Select all"), memo_, &QPlainTextEdit::selectAll);
  selectAll->setObjectName("Selectall1");
  selectAll->setEnabled(hasText);
  menu.addSeparator();
  auto* saveAs = menu.addAction(tr("Save as..."), this, [this] { SaveText(false); });
  saveAs->setObjectName("saveas1");
  saveAs->setEnabled(hasText);
  auto* saveSel = menu.addAction(tr("Save selected text as..."), this, [this] { SaveText(true); });
  saveSel->setObjectName("Saveselectedtextas1");
  saveSel->setEnabled(hasSelection);
  menu.addSeparator();
  auto* fonts = menu.addMenu(tr("Font"));
  for (const auto& [family, name] : {std::pair{"Consolas", "Consolas1"}, std::pair{"Lucida Console", "LucidaConsole1"},
                                     std::pair{"Terminal", "erminal1"}}) {
    auto* item = fonts->addAction(family, this, [this, f = QString(family)] { UseFont(f); });
    item->setObjectName(name);
    item->setCheckable(true);
    item->setChecked(memo_->font().family() == family);
  }
  return owned;
}

// The menu is a temporary that is destroyed after exec() returns.
void LogWindow::ShowContextMenu(const QPoint& pos) { MakeContextMenu()->exec(memo_->mapToGlobal(pos)); }

// A folder stored by the program's other save commands takes priority over lastSaveDir_, while an
// empty stored value leaves lastSaveDir_ unchanged.
bool LogWindow::SaveText(bool selectionOnly) {
  if (settings_) {
    const std::string stored = settings_->ReadSetting("Options", "LastSaveDir", "");
    if (!stored.empty()) lastSaveDir_ = QString::fromStdString(stored);
  }
  const QString start = QDir(lastSaveDir_).filePath("InnoUnp_log.txt");
  QString file;
  if (saveDialog_) {
    // An empty result from the replacement dialog is handled like a cancelled dialog.
    file = saveDialog_(start);
  } else {
    QFileDialog dialog(this, QString(), start, "*.txt");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");  // asks before overwriting by default
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) file = dialog.selectedFiles().front();
  }
  if (file.isEmpty()) return false;
  // selectedText() marks line breaks with U+2029, so they are turned into '\n' before the text is
  // split.
  QString text = selectionOnly ? memo_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')
                               : memo_->toPlainText();
  // A text that ends with a line end (a selection up to a line's end) has no empty last line.
  QStringList lines = text.split('\n');
  // For example, "a\nb\n" splits into "a", "b" and "", and is written as "a\r\nb\r\n". An empty
  // text leaves no lines and produces an empty file.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  QByteArray bytes;
  for (const auto& line : lines) bytes += line.toUtf8() + "\r\n";
  // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
  // write leaves any existing file untouched.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    if (messages_) {
      MessageRequest message;
      message.text = "Cannot write the file \"" + file.toStdString() + "\": " + out.errorString().toStdString();
      message.kind = MsgKind::Error;
      message.buttons = MsgButton::Ok;
      messages_->MsgDlg(message);
    }
    return false;
  }
  // The stored folder keeps a trailing '/'.
  lastSaveDir_ = QFileInfo(file).absolutePath() + "/";
  // Errors while writing the setting are of no concern to the user here.
  if (settings_) settings_->WriteSetting("Options", "LastSaveDir", lastSaveDir_.toStdString());
  return true;
}

}  // namespace tavrix::ui
