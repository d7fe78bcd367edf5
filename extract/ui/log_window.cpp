#include "extract/ui/log_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextStream>

#include "platform/folders.h"

namespace tavrix::ui {

LogWindow::LogWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TForm2");
  setWindowTitle("InnoUnp log");
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setStyleSheet("QPlainTextEdit { background: black; color: white; }");
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(memo_, &QWidget::customContextMenuRequested, this, &LogWindow::ShowContextMenu);
  setCentralWidget(memo_);
  const bool hasConsolas = QFontDatabase::families().contains("Consolas");
  UseFont(hasConsolas ? "Consolas" : "Terminal");
  lastSaveDir_ = QString::fromStdString(platform::HomeFolder());
  resize(715, 405);
}

bool LogWindow::IsShowing() const { return isVisible() && !isMinimized(); }

void LogWindow::Clear() { memo_->clear(); }

void LogWindow::AppendLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  QString block;
  for (const auto& line : lines) {
    if (!block.isEmpty()) block += '\n';
    block += QString::fromStdString(line);
  }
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

void LogWindow::Show() {
  show();
  raise();
  activateWindow();
}

void LogWindow::UseFont(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::Monospace);
  memo_->setFont(font);
}

void LogWindow::ShowContextMenu(const QPoint& pos) {
  const bool hasSelection = memo_->textCursor().hasSelection();
  const bool hasText = !memo_->document()->isEmpty();
  QMenu menu(this);
  menu.addAction(tr("Undo"), memo_, &QPlainTextEdit::undo)->setEnabled(memo_->document()->isUndoAvailable());
  menu.addSeparator();
  menu.addAction(tr("Cut"), memo_, &QPlainTextEdit::cut)->setEnabled(hasSelection);
  auto* copy = menu.addAction(tr("Copy"), memo_, &QPlainTextEdit::copy);
  copy->setObjectName("copy1");
  copy->setEnabled(hasSelection);
  menu.addAction(tr("Paste"), memo_, &QPlainTextEdit::paste)
      ->setEnabled(!QApplication::clipboard()->text().isEmpty());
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
  menu.exec(memo_->mapToGlobal(pos));
}

void LogWindow::SaveText(bool selectionOnly) {
  const QString file = QFileDialog::getSaveFileName(this, QString(), lastSaveDir_ + "/InnoUnp_log.txt", "*.txt");
  if (file.isEmpty()) return;
  QString text = selectionOnly ? memo_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n')
                               : memo_->toPlainText();
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream stream(&out);
  for (const auto& line : text.split('\n')) stream << line << "\r\n";
  lastSaveDir_ = QFileInfo(file).absolutePath();
}

}  // namespace tavrix::ui
