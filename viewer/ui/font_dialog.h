// The viewer's font dialog (TForm8): face, size, line spacing and smoothing, applied at once.
#pragma once
#include <QDialog>
#include <vector>

#include "core/ports.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"
#include "viewer/viewer_settings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavrix::ui {

class ViewerWindow;

class FontDialog : public QDialog {
  Q_OBJECT
 public:
  // Reads the stored font and applies it to the viewer at once.
  FontDialog(ViewerWindow& viewer, const SettingsFile& settings, const LanguageTexts& texts,
             MessagePort& messages);

  // Fills the lists for the viewer's font and runs the dialog modally; the choice is stored
  // when it closes.
  void Open();
  // The lists as they are filled when the dialog opens (also for callers that only look).
  void FillLists();
  // Default: Courier New 8, spacing -1, ClearType; Msg66 when that face is not installed.
  void RestoreDefaults();
  // Closing (Esc or the close box) stores the chosen font.
  void done(int result) override;

 private:
  void FaceChosen();
  void SizeChosen();
  void FillSizes(const QString& face, const QString& keepSize);
  int CheckedSmoothing() const;
  void Apply();

  ViewerWindow& viewer_;
  const SettingsFile& settings_;
  const LanguageTexts& texts_;
  MessagePort& messages_;
  ViewerFontSettings font_;
  bool filling_ = false;

  QComboBox* faces_ = nullptr;
  QComboBox* sizes_ = nullptr;
  QSpinBox* spacing_ = nullptr;
  QGroupBox* smoothing_ = nullptr;
  QRadioButton* smoothButtons_[3] = {};
  QPushButton* default_ = nullptr;
};

}  // namespace tavrix::ui
