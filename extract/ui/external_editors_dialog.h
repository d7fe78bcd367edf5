// The external editors dialog (TForm9): name, program and parameters of one editor at a
// time, saved to and removed from the settings file.
#pragma once
#include <QDialog>
#include <functional>

#include "core/ports.h"
#include "settings/external_editors.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavrix::ui {

class ExternalEditorsDialog : public QDialog {
  Q_OBJECT
 public:
  ExternalEditorsDialog(const LanguageTexts& texts, const SettingsFile& settings, ExtEditorSettings& editors,
                        int editorsLimit, MessagePort& messages, QWidget* parent = nullptr);

  // EditEditor: the dialog for editor 1 (script) to 4 (file editor 3), shown non-modal.
  void EditEditor(int editor);
  void Save();
  void Remove();
  void Browse();
  void ApplyTexts();
  int Editor() const { return editor_; }
  // Replaces the open-file dialog (start folder -> chosen file); for tests.
  void SetFileDialog(std::function<QString(const QString&)> dialog) { fileDialog_ = std::move(dialog); }
  // Where bare program names are looked up; PATH unless set.
  void SetSearchPath(std::string path) { searchPath_ = std::move(path); }

 signals:
  // A saved or removed editor: the captions of the commands that use it change.
  void editorChanged(int editor);

 protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Inform(const std::string& text, MsgKind kind);

  const LanguageTexts& texts_;
  const SettingsFile& settings_;
  ExtEditorSettings& editors_;
  const int limit_;
  MessagePort& messages_;
  std::function<QString(const QString&)> fileDialog_;
  std::string searchPath_;
  int editor_ = 1;
  int designedWidth_ = 0;
  QLabel *nameLabel_, *pathLabel_, *paramsLabel_;
  QLineEdit *name_, *path_, *params_;
  QToolButton* browse_;
  QPushButton *save_, *remove_, *close_, *previous_, *next_;
};

}  // namespace tavrix::ui
