// The unpacker log window (TForm2): the raw console output of unpacker runs.
#pragma once
#include <QMainWindow>

#include "core/ports.h"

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

 private:
  void ShowContextMenu(const QPoint& pos);
  void SaveText(bool selectionOnly);
  void UseFont(const QString& family);

  QPlainTextEdit* memo_;
  QString lastSaveDir_;
};

}  // namespace tavrix::ui
