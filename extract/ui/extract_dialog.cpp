/*
 * Builds the modal Extract dialog and turns its fields into an extraction folder and a set of
 * options. The constructor builds the widgets and context menus, loads the stored choices and
 * destination history, and applies empty choice and password-row states until the caller provides
 * real ones. Run prepares the display (texts, centring, a mode fallback, the folder-name list) and
 * executes the dialog. Continue checks the input with ValidateContinue and either shows a message
 * and stays open, or sets extractionFolder_ and accepts. Accepting and rejecting both end in done,
 * which saves the mode, check boxes, destination and history.
 */
#include "extract/ui/extract_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/message_owners.h"
#include "extract/extract_dialog_rules.h"
#include "extract/extract_validation.h"
#include "platform/folders.h"
#include "settings/centering.h"
#include "settings/message_text.h"

namespace tavrix::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Copies the combo's items as strings, in list order.
std::vector<std::string> Items(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

// Replaces the items and keeps the text the user sees.
void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  // Clearing an editable combo also wipes its edit text, so the text is read first and put back
  // afterwards.
  const QString text = box->currentText();
  box->clear();
  for (const std::string& item : items) box->addItem(Q(item));
  box->setEditText(text);
}

// The frame geometry includes the window frame, so centring uses the size the user actually sees.
WindowRect RectOf(const QWidget* widget) {
  const QRect frame = widget->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// Centres window over reference inside the screen's work area.
void CentreOver(QWidget* window, const QWidget* reference) {
  // With no reference the window stays where it is. A missing screen falls back to the primary
  // screen, and then to a 1024 by 768 area, of which only the width and height are used.
  if (!reference) return;
  const QScreen* screen = reference->screen() ? reference->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  window->move(CenteredLeft(RectOf(reference), window->width(), area.width()),
               CenteredTop(RectOf(reference), window->height(), area.height()));
}

}  // namespace

ExtractDialog::ExtractDialog(const LanguageTexts& texts, MessagePort& messages, const SettingsFile& settings,
                             bool privateMode, QWidget* parent)
    : QDialog(parent), texts_(texts), messages_(messages), settings_(settings), privateMode_(privateMode) {
  // The same name is used as the owner of the rename-counts message box in eventFilter.
  setObjectName(kExtractDialogName);
  setModal(true);
  BuildWidgets();
  BuildMenus();
  LoadSettings();
  // Default-constructed states stand in until the caller applies the loaded installer's choices
  // and password row.
  ApplyChoices({});
  ApplyPasswordRow({});
}

void ExtractDialog::BuildWidgets() {
  auto make = [](auto* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
  };
  destinationLabel_ = make(new QLabel(this), "Label1");
  destination_ = make(new QComboBox(this), "ComboBox1");
  // NoInsert keeps typed text out of the list, because history_ and RememberDestination alone
  // decide which destinations are listed.
  destination_->setEditable(true);
  destination_->setInsertPolicy(QComboBox::NoInsert);
  destination_->setMaxVisibleItems(8);
  browse_ = make(new QPushButton("...", this), "Button1");
  folderLabel_ = make(new QLabel(this), "Label2");
  folderHint_ = make(new QLabel(this), "Label3");
  folderName_ = make(new QComboBox(this), "ComboBox2");
  folderName_->setEditable(true);
  folderName_->setInsertPolicy(QComboBox::NoInsert);
  folderName_->setMaxVisibleItems(8);

  group_ = make(new QGroupBox(this), "GroupBox1");
  all_ = make(new QRadioButton(group_), "RadioButton1");
  selected_ = make(new QRadioButton(group_), "RadioButton2");
  app_ = make(new QRadioButton(group_), "RadioButton3");
  // All starts checked, so a mode is selected even when the settings store none.
  all_->setChecked(true);
  withLanguage_ = make(new QCheckBox(group_), "CheckBox1");
  languages_ = make(new QComboBox(group_), "ComboBox3");
  languages_->setMaxVisibleItems(5);
  languageHint_ = make(new QLabel(group_), "Label4");
  rename_ = make(new QCheckBox(group_), "CheckBox2");
  // The context menu is blocked so that the right-button release reaches eventFilter, which shows
  // the rename counts.
  rename_->setContextMenuPolicy(Qt::PreventContextMenu);
  rename_->installEventFilter(this);

  passwordLabel_ = make(new QLabel(this), "Label5");
  password_ = make(new QLineEdit(this), "Edit1");
  // This label works as a show/hide link: eventFilter toggles the password on a left-button
  // release.
  toggle_ = make(new QLabel(this), "Label6");
  toggle_->setCursor(Qt::PointingHandCursor);
  toggle_->installEventFilter(this);
  continue_ = make(new QPushButton(this), "Button3");
  // Continue is the default button, so Enter in a field runs the validation.
  continue_->setDefault(true);
  cancel_ = make(new QPushButton(this), "Button2");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(destinationLabel_);
  auto* destinationRow = new QHBoxLayout;
  destinationRow->addWidget(destination_, 1);
  destinationRow->addWidget(browse_);
  layout->addLayout(destinationRow);
  layout->addWidget(folderLabel_);
  layout->addWidget(folderName_);
  layout->addWidget(folderHint_, 0, Qt::AlignRight);

  auto* groupLayout = new QGridLayout(group_);
  auto* modes = new QHBoxLayout;
  modes->addWidget(all_);
  modes->addStretch();
  modes->addWidget(selected_);
  modes->addStretch();
  modes->addWidget(app_);
  groupLayout->addLayout(modes, 0, 0, 1, 2);
  groupLayout->addWidget(withLanguage_, 1, 0);
  groupLayout->addWidget(languages_, 1, 1);
  groupLayout->addWidget(languageHint_, 2, 0, 1, 2);
  // Only one of the two option rows is ever shown; the rename box takes the language row's place.
  groupLayout->addWidget(rename_, 3, 0, 1, 2);
  layout->addWidget(group_);

  auto* passwordRow = new QHBoxLayout;
  passwordRow->addWidget(passwordLabel_);
  passwordRow->addWidget(password_, 1);
  passwordRow->addWidget(toggle_);
  layout->addLayout(passwordRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(continue_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(browse_, &QPushButton::clicked, this, &ExtractDialog::Browse);
  connect(continue_, &QPushButton::clicked, this, &ExtractDialog::Continue);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Switching modes fires toggled twice, once for the button turned off and once for the one
  // turned on, so only the second call runs ModeChosen.
  for (QRadioButton* mode : {all_, selected_, app_})
    connect(mode, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ModeChosen();
    });
  // Leaving the destination field completes the folder with its separator.
  connect(destination_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    destination_->setEditText(Q(WithTrailingSeparator(destination_->currentText().toStdString())));
  });
}

void ExtractDialog::LoadSettings() {
  const ExtractDialogSettings stored = LoadExtractSettings(
      settings_.Load(), privateMode_, WithTrailingSeparator(platform::HomeFolder()));
  if (stored.mode) {
    QRadioButton* modes[] = {all_, selected_, app_};
    // The mode's integer value minus one indexes the buttons in the order all, selected, app.
    modes[static_cast<int>(*stored.mode) - 1]->setChecked(true);
  }
  withLanguage_->setChecked(stored.withLanguage);
  rename_->setChecked(stored.renameFiles);
  history_ = stored.history;
  // The list is filled before the stored destination is set, because SetItems would otherwise put
  // back the text from before the load.
  SetItems(destination_, history_);
  destination_->setEditText(Q(stored.destination));
}

void ExtractDialog::SaveSettings() {
  std::optional<ExtractMode> mode;
  // When no button is checked the mode is saved as empty rather than as All.
  if (AnyModeChecked()) mode = CheckedMode();
  const std::string destination = destination_->currentText().toStdString();
  // Errors while writing are not the user's concern here.
  settings_.Update([&](IniImage& image) {
    SaveExtractSettings(image, mode, withLanguage_->isChecked(), rename_->isChecked(), destination, history_,
                        privateMode_);
  });
}

void ExtractDialog::ApplyTexts() {
  setWindowTitle(Q(texts_.Get("ExtractFrm")));
  destinationLabel_->setText(Q(texts_.Get("ExtractLbl1")));
  folderLabel_->setText(Q(texts_.Get("ExtractLbl2")));
  folderHint_->setText(Q(texts_.Get("ExtractLbl3")));
  languageHint_->setText(Q(texts_.Get("ExtractLbl4")));
  passwordLabel_->setText(Q(texts_.Get("ExtractLbl5")));
  all_->setText(Q(texts_.Get("ExtractRb1")));
  selected_->setText(Q(texts_.Get("ExtractRb2")));
  app_->setText(Q(texts_.Get("ExtractRb3")));
  withLanguage_->setText(Q(texts_.Get("ExtractChk1")));
  // The group title is padded with a space on each side.
  group_->setTitle(Q(" " + texts_.Get("ExtractGrp1") + " "));
  continue_->setText(Q(texts_.Get("ExtractBtn2")));
  cancel_->setText(Q(texts_.Get("ExtractBtn1")));
  // The link caption follows the current echo mode: the ExtractLbl6 text while the password is
  // masked, and the ExtractLbl7 text while it is shown.
  toggle_->setText(Q(texts_.Get(password_->echoMode() == QLineEdit::Password ? "ExtractLbl6" : "ExtractLbl7")));
  // A language change renames the "-none-" item of the folder names.
  std::vector<std::string> names = Items(folderName_);
  RenameNoneItem(names, NoneText());
  SetItems(folderName_, names);
  // A disabled language box goes on showing the none text in the new language.
  if (!languages_->isEnabled()) languages_->setEditText(Q(NoneText()));
}

std::string ExtractDialog::NoneText() const { return tavrix::NoneText(texts_.Get("ExtractLbl8")); }

void ExtractDialog::ApplyChoices(const ExtractChoices& choices) {
  // The counts are kept for the message shown by a right-click on the rename box.
  counts_ = choices.counts;
  languages_->clear();
  // With a language row the box becomes a fixed list with its first language selected. Without one
  // it is editable and shows the none text, which ModeChosen and PrepareDisplay compare against.
  if (choices.languageRow) {
    languages_->setEditable(false);
    for (const std::string& language : choices.languages) languages_->addItem(Q(language));
    languages_->setCurrentIndex(0);
  } else {
    languages_->setEditable(true);
    languages_->setEditText(Q(NoneText()));
  }
  for (QWidget* w : std::initializer_list<QWidget*>{withLanguage_, languageHint_, languages_}) {
    w->setVisible(choices.languageRow);
    w->setEnabled(choices.languageRow);
  }
  rename_->setVisible(choices.renameBox);
  rename_->setEnabled(choices.renameBox);
  // When the rename box is hidden it falls back to the general ExtractChk2 caption.
  rename_->setText(Q(choices.renameBox ? choices.renameCaption : texts_.Get("ExtractChk2")));
}

void ExtractDialog::ApplyPasswordRow(const PasswordRowState& row) {
  for (QWidget* w : std::initializer_list<QWidget*>{passwordLabel_, password_, toggle_}) w->setVisible(row.visible);
  password_->setEnabled(row.enabled);
  password_->setText(Q(row.text));
  password_->setEchoMode(row.masked ? QLineEdit::Password : QLineEdit::Normal);
  toggle_->setText(Q(texts_.Get(row.toggleShowsShowText ? "ExtractLbl6" : "ExtractLbl7")));
  // The size is recomputed so that hidden rows leave no empty space.
  adjustSize();
}

void ExtractDialog::SetFolderNames(const std::vector<std::string>& names) {
  folderName_->clear();
  for (const std::string& name : names) folderName_->addItem(Q(name));
  // An empty list leaves the folder-name box with no item selected.
  if (!names.empty()) folderName_->setCurrentIndex(0);
}

bool ExtractDialog::Run(const Display& display) {
  PrepareDisplay(display);
  // extractionFolder_ is cleared in PrepareDisplay, so a folder left over from an earlier run
  // cannot make a cancelled or failed run return true.
  return exec() == QDialog::Accepted && !extractionFolder_.empty();
}

void ExtractDialog::PrepareDisplay(const Display& display) {
  display_ = display;
  ApplyTexts();
  adjustSize();
  CentreOver(this, parentWidget());
  extractionFolder_.clear();

  const bool hasSelection = !display.selectedRows.empty();
  selected_->setEnabled(hasSelection);
  // When ModeOnDisplay rules out the checked mode for this display, for example Selected with no
  // rows selected, the dialog falls back to All.
  if (ModeOnDisplay(CheckedMode(), hasSelection) != CheckedMode()) all_->setChecked(true);
  // In Selected mode the language row is disabled once a language other than the none text is
  // shown, and a visible rename box is disabled.
  if (CheckedMode() == ExtractMode::Selected) {
    if (languages_->currentText().toStdString() != NoneText()) {
      for (QWidget* w : std::initializer_list<QWidget*>{withLanguage_, languageHint_, languages_}) w->setEnabled(false);
    }
    if (rename_->isVisibleTo(this)) rename_->setEnabled(false);
  }
  std::vector<std::string> names = Items(folderName_);
  // The folder-name list is rebuilt from its items, the current text and the none text, and
  // SetItems keeps the text the user sees.
  OfferNoSubfolder(names, folderName_->currentText().toStdString(), NoneText());
  SetItems(folderName_, names);
  continue_->setFocus();
}

// All is the answer whenever neither of the other two buttons is checked, including when no button
// is checked at all.
ExtractMode ExtractDialog::CheckedMode() const {
  if (selected_->isChecked()) return ExtractMode::Selected;
  if (app_->isChecked()) return ExtractMode::App;
  return ExtractMode::All;
}

bool ExtractDialog::AnyModeChecked() const {
  return all_->isChecked() || selected_->isChecked() || app_->isChecked();
}

void ExtractDialog::ModeChosen() {
  // The current enabled states are passed in, so OptionRowsForMode decides from them together with
  // the mode, whether the none text is shown, and whether the rename box is visible.
  OptionRows rows{withLanguage_->isEnabled(), rename_->isEnabled()};
  rows = OptionRowsForMode(CheckedMode(), rows, languages_->currentText().toStdString() == NoneText(),
                           rename_->isVisibleTo(this));
  for (QWidget* w : std::initializer_list<QWidget*>{withLanguage_, languageHint_, languages_}) w->setEnabled(rows.languageRow);
  rename_->setEnabled(rows.renameBox);
}

std::string ExtractDialog::Password() const { return password_->text().toStdString(); }
std::string ExtractDialog::DestinationText() const { return destination_->currentText().toStdString(); }
std::string ExtractDialog::FolderNameText() const { return folderName_->currentText().toStdString(); }

ExtractOptions ExtractDialog::Options() const {
  ExtractOptions options;
  options.mode = CheckedMode();
  options.passwordEnabled = password_->isEnabled();
  options.password = password_->text().toStdString();
  // A tick counts only while its box is enabled, so an option switched off for the current mode is
  // not passed on even if it is still ticked.
  options.languageOptionChosen = withLanguage_->isEnabled() && withLanguage_->isChecked();
  options.language = languages_->currentText().toStdString();
  options.destNameRenaming = rename_->isEnabled() && rename_->isChecked();
  return options;
}

QString ExtractDialog::BrowseWithQt(QWidget* parent, const QString& title, const QString& start) {
  // The same folder chooser QFileDialog::getExistingDirectory shows, made here so that it
  // can be centred over the dialog before it opens.
  QFileDialog chooser(parent, title, start);
  // ShowDirsOnly together with Directory mode lets the user pick only folders.
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  chooser.adjustSize();
  CentreOver(&chooser, parent);
  // Cancelling, or accepting with nothing selected, returns an empty string, which Browse treats
  // as no choice.
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
  return chooser.selectedFiles().front();
}

void ExtractDialog::Browse() {
  const QString title = Q(texts_.Get("Msg64"));
  const QString start = destination_->currentText();
  // A folder browser set by a test replaces Qt's chooser.
  const QString chosen = browser_ ? browser_(this, title, start) : BrowseWithQt(this, title, start);
  if (!chosen.isEmpty()) destination_->setEditText(chosen);
  // A trailing separator is added even when nothing was chosen, so cancelling still completes
  // typed text: "D:\out" becomes "D:\out" plus the separator.
  const std::string text = WithTrailingSeparator(destination_->currentText().toStdString());
  destination_->setEditText(Q(text));
  // The history grows only when a folder was actually chosen.
  if (!chosen.isEmpty()) {
    RememberDestination(history_, text);
    ShowHistory();
  }
}

void ExtractDialog::ShowHistory() { SetItems(destination_, history_); }

void ExtractDialog::Continue() {
  ContinueRequest request;
  request.installer = display_.installer;
  request.destination = destination_->currentText().toStdString();
  request.folderName = folderName_->currentText().toStdString();
  request.noneText = NoneText();
  // Without a file list the size is left at its default, and the check relies on the other fields
  // alone.
  if (display_.list) request.totalSize = TotalSizeForMode(*display_.list, CheckedMode(), display_.selectedRows);
  const ContinueResult result = ValidateContinue(request, texts_);
  // A failed check shows its message and keeps the dialog open with the fields unchanged.
  if (result.message) {
    messages_.MsgDlg(*result.message);
    return;
  }
  extractionFolder_ = result.extractionFolder;
  // The history records the destination the validation returned, not the raw field text.
  RememberDestination(history_, result.destination);
  ShowHistory();
  accept();
}

void ExtractDialog::TogglePassword() {
  // selectionStart is -1 when nothing is selected. The selection is read before the echo mode
  // changes and put back afterwards.
  const int start = password_->selectionStart();
  const int length = password_->selectedText().size();
  // The ExtractLbl6 caption means the password is masked now, so this click unmasks it and the
  // caption switches to ExtractLbl7.
  const bool showing = toggle_->text().toStdString() == texts_.Get("ExtractLbl6");
  password_->setEchoMode(showing ? QLineEdit::Normal : QLineEdit::Password);
  toggle_->setText(Q(texts_.Get(showing ? "ExtractLbl7" : "ExtractLbl6")));
  if (start >= 0) password_->setSelection(start, length);
}

bool ExtractDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only button releases are handled: the left button on the link and the right button on the
  // rename box. Every other event goes to QDialog.
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == toggle_ && mouse->button() == Qt::LeftButton) {
      TogglePassword();
      return true;
    }
    if (watched == rename_ && mouse->button() == Qt::RightButton) {
      MessageRequest request = OkMessage(RenameCountsText(counts_), MsgKind::Information, texts_);
      request.owner = kExtractDialogName;
      messages_.MsgDlg(request);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Settings are saved before the dialog closes, for both the accept and the reject paths.
void ExtractDialog::done(int result) {
  SaveSettings();
  QDialog::done(result);
}

}  // namespace tavrix::ui
