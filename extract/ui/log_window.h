// The unpacker log window (TForm2): the raw console output of unpacker runs.
#pragma once
#include <QMainWindow>

#include <functional>
#include <memory>

#include "core/ports.h"
#include "settings/settings_file.h"

class QMenu;
class QPlainTextEdit;

namespace tavrix::ui {

class LogWindow : public QMainWindow, public LogPort {
  Q_OBJECT
 public:
  explicit LogWindow(QWidget* parent = nullptr);

  // What the runner uses.
  bool IsShowing() const override;
  void Clear() override;
  void AppendLines(const std::vector<std::string>& lines) override;
  void SetText(const std::string& text) override;
  void ScrollToEnd() override;
  void Show() override;

  QPlainTextEdit* TextArea() const { return memo_; }
  QString LastSaveDir() const { return lastSaveDir_; }
  void SetLastSaveDir(const QString& dir) { lastSaveDir_ = dir; }
  // The settings file that holds LastSaveDir, shared with the program's other save
  // commands: read before each save dialog, written after each save.
  void UseSettings(const SettingsFile* settings) { settings_ = settings; }
  // Where a failed save is reported.
  void UseMessages(MessagePort* messages) { messages_ = messages; }
  // Replaces the save dialog (start file -> chosen file); for tests.
  void SetSaveDialog(std::function<QString(const QString&)> dialog) { saveDialog_ = std::move(dialog); }
  // Save as (whole text) or save selected text as, one CR LF after each line; false when
  // nothing was written (a failed write says why).
  bool SaveText(bool selectionOnly);
  // The text area's context menu with its items enabled for the text as it is now.
  std::unique_ptr<QMenu> MakeContextMenu();

 signals:
  // Every Show(), however it is asked for, before the window reaches the screen.
  void aboutToShow();

 private:
  void ShowContextMenu(const QPoint& pos);
  void UseFont(const QString& family);

  QPlainTextEdit* memo_;
  QString lastSaveDir_;
  const SettingsFile* settings_ = nullptr;
  MessagePort* messages_ = nullptr;
  std::function<QString(const QString&)> saveDialog_;
};

}  // namespace tavrix::ui
