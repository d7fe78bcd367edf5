// The Extract dialog (TForm4): destination with history, folder name, password, mode and
// the script-driven options; Continue validates and leaves the extraction folder set.
#pragma once
#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "contents/setup_details.h"
#include "core/ports.h"
#include "extract/extract_options.h"
#include "script/files_section.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QRadioButton;

namespace tavrix {
class FileList;
}

namespace tavrix::ui {

class ExtractDialog : public QDialog {
  Q_OBJECT
 public:
  // parent: the main window, over which the dialog is centred.
  ExtractDialog(const LanguageTexts& texts, MessagePort& messages, const SettingsFile& settings,
                bool privateMode, QWidget* parent);

  // Set up by the open: the [Files] choices, and (from the setup details) the password row.
  void ApplyChoices(const ExtractChoices& choices);
  void ApplyPasswordRow(const PasswordRowState& row);
  // The directory-name suggestions; the first one is selected.
  void SetFolderNames(const std::vector<std::string>& names);

  struct Display {
    std::string installer;  // the loaded installer
    const FileList* list = nullptr;
    std::vector<std::size_t> selectedRows;
  };
  // Shows the dialog modally. True when Continue set the extraction folder.
  bool Run(const Display& display);

  const std::string& ExtractionFolder() const { return extractionFolder_; }
  ExtractOptions Options() const;
  std::string DestinationText() const;
  std::string FolderNameText() const;
  std::string NoneText() const;
  const std::vector<std::string>& History() const { return history_; }
  // What the password box holds; single-entry runs and detections use it too.
  std::string Password() const;

  // The folder browser: (parent, title, start folder) -> chosen folder or empty. Tests
  // replace Qt's with their own.
  using FolderBrowser = std::function<QString(QWidget*, const QString&, const QString&)>;
  void SetFolderBrowser(FolderBrowser browser) { browser_ = std::move(browser); }

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWidgets();
  void LoadSettings();
  void SaveSettings();
  void ApplyTexts();
  void PrepareDisplay(const Display& display);
  void Browse();
  void Continue();
  void ModeChosen();
  void TogglePassword();
  void ShowHistory();
  ExtractMode CheckedMode() const;
  bool AnyModeChecked() const;
  QString BrowseWithQt(QWidget* parent, const QString& title, const QString& start);
  // The context menus of the three fields (extract_dialog_menus.cpp).
  enum class Field { Destination, FolderName, Password };
  void BuildMenus();
  void ShowFieldMenu(Field field, const QPoint& globalPos);

  const LanguageTexts& texts_;
  MessagePort& messages_;
  const SettingsFile& settings_;
  bool privateMode_;
  FolderBrowser browser_;

  QComboBox *destination_, *folderName_, *languages_;
  QPushButton *browse_, *continue_, *cancel_;
  QLabel *destinationLabel_, *folderLabel_, *folderHint_, *languageHint_, *passwordLabel_, *toggle_;
  QGroupBox* group_;
  QRadioButton *all_, *selected_, *app_;
  QCheckBox *withLanguage_, *rename_;
  QLineEdit* password_;
  QMenu *destinationMenu_, *folderMenu_, *passwordMenu_;

  std::vector<std::string> history_;
  std::string extractionFolder_;
  RenameCounts counts_;
  Display display_;
};

}  // namespace tavrix::ui
