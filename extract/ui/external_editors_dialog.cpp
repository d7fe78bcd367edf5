/*
 * Edits one external editor slot at a time in a non-modal dialog. EditEditor loads the slot's
 * record into the name, program and parameter fields, and Save, Remove and Browse then act on that
 * slot through editor_. Save runs CheckEditor against searchPath_ before SaveEditor writes
 * anything, and both Save and Remove emit editorChanged with the slot number. The arrow buttons
 * step between slots through PreviousEditor and NextEditor, bounded by the limit given at
 * construction. The width is read from the Options section when the dialog is built and written
 * back on every hide, and it never drops below the laid-out width.
 */
#include "extract/ui/external_editors_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "platform/folders.h"
#include "settings/external_editor_command.h"
#include "settings/message_text.h"
#include "settings/private_mode.h"
#include "settings/setting_access.h"
#include "settings/ui/window_placement.h"

namespace tavrix::ui {

namespace {

constexpr std::string_view kEditors = SettingSection::ExtEditors;
constexpr std::string_view kOptions = SettingSection::Options;

// Looks the key up in the language texts and converts the result for a Qt widget.
QString Text(const LanguageTexts& texts, const char* key) { return QString::fromStdString(texts.Get(key)); }

// Returns the pointer it was given, so a widget can be created, named and stored in a single
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

ExternalEditorsDialog::ExternalEditorsDialog(const LanguageTexts& texts, const SettingsFile& settings,
                                             ExtEditorSettings& editors, int editorsLimit, MessagePort& messages,
                                             QWidget* parent)
    : QDialog(parent), texts_(texts), settings_(settings), editors_(editors), limit_(editorsLimit), messages_(messages) {
  setObjectName("TForm9");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  // This default can be replaced later through SetSearchPath, before Save checks a bare program
  // name against it.
  searchPath_ = platform::ProgramSearchPath();

  auto* grid = new QGridLayout(this);
  nameLabel_ = Named(new QLabel(this), "Label1");
  pathLabel_ = Named(new QLabel(this), "Label2");
  paramsLabel_ = Named(new QLabel(this), "Label3");
  name_ = Named(new QLineEdit(this), "Edit1");
  path_ = Named(new QLineEdit(this), "Edit2");
  // No program: the desktop's own text editor opens the file.
  path_->setPlaceholderText("notepad.exe");
  params_ = Named(new QLineEdit(this), "Edit3");
  browse_ = Named(new QToolButton(this), "Button4");
  browse_->setText("...");
  grid->addWidget(nameLabel_, 0, 0);
  // The name and parameter fields span columns 1 and 2, while the program field shares its row
  // with the browse button in column 2.
  grid->addWidget(name_, 0, 1, 1, 2);
  grid->addWidget(pathLabel_, 1, 0);
  grid->addWidget(path_, 1, 1);
  grid->addWidget(browse_, 1, 2);
  grid->addWidget(paramsLabel_, 2, 0);
  grid->addWidget(params_, 2, 1, 1, 2);

  auto* buttons = new QHBoxLayout;
  previous_ = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this), "BitBtn1");
  next_ = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this), "BitBtn2");
  save_ = Named(new QPushButton(this), "Button1");
  remove_ = Named(new QPushButton(this), "Button3");
  close_ = Named(new QPushButton(this), "Button2");
  // With autoDefault off, no button becomes the default, so pressing Enter in a field does not
  // trigger Save, Remove or Close.
  for (QPushButton* b : {save_, remove_, close_, previous_, next_}) b->setAutoDefault(false);
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(remove_);
  buttons->addWidget(close_);
  grid->addLayout(buttons, 3, 0, 1, 3);

  connect(save_, &QPushButton::clicked, this, &ExternalEditorsDialog::Save);
  connect(remove_, &QPushButton::clicked, this, &ExternalEditorsDialog::Remove);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  connect(browse_, &QToolButton::clicked, this, &ExternalEditorsDialog::Browse);
  // The arrows act only when a neighbouring slot exists, and EditEditor also disables an arrow
  // that has none, so the empty optional only guards against a stray click.
  connect(previous_, &QPushButton::clicked, this, [this] {
    if (auto editor = PreviousEditor(editor_)) EditEditor(*editor);
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    if (auto editor = NextEditor(editor_, limit_)) EditEditor(*editor);
  });
  // The captions are set before the size hint is read, so the designed width allows for the
  // translated texts.
  ApplyTexts();

  // Only the width can change, and never below the designed one.
  designedWidth_ = sizeHint().width();
  setMinimumWidth(designedWidth_);
  // The height is locked to the hint, so the user can resize the width only.
  setFixedHeight(sizeHint().height());
  const SystemColors colors;
  const IniImage image = settings_.Load();
  // A missing key falls back to the designed width, and a smaller stored width is raised to it: a
  // stored 300 with a designed 420 resizes to 420.
  const int stored = SettingReader(image, colors).Integer(kOptions, "ExtEditorsWidth", designedWidth_);
  resize(std::max(stored, designedWidth_), height());
}

void ExternalEditorsDialog::ApplyTexts() {
  nameLabel_->setText(Text(texts_, "ExtEditorsLbl1"));
  pathLabel_->setText(Text(texts_, "ExtEditorsLbl2"));
  paramsLabel_->setText(Text(texts_, "ExtEditorsLbl3"));
  save_->setText(Text(texts_, "ExtEditorsBtn1"));
  close_->setText(Text(texts_, "ExtEditorsBtn2"));
  remove_->setText(Text(texts_, "ExtEditorsBtn3"));
  setWindowTitle(QString::fromStdString(EditorDialogCaption(editor_, texts_)));
}

void ExternalEditorsDialog::EditEditor(int editor) {
  // A slot outside 1 to 4 is ignored, and editor_ and the fields keep their current values.
  if (editor < 1 || editor > 4) return;
  editor_ = editor;
  const EditorRecord record = GetEditor(editors_, editor);
  setWindowTitle(QString::fromStdString(EditorDialogCaption(editor, texts_)));
  name_->setText(QString::fromStdString(EditorShownName(editor, record.name, texts_)));
  path_->setText(QString::fromStdString(record.path));
  params_->setText(QString::fromStdString(record.commandTemplate));
  // Both arrows are re-enabled or disabled on every slot change, so the first slot has no working
  // back arrow and the slot at the limit has no working forward arrow.
  previous_->setEnabled(PreviousEditor(editor).has_value());
  next_->setEnabled(NextEditor(editor, limit_).has_value());
  // The dialog is shown only when hidden, so calling this again just switches slots and brings the
  // open window to the front.
  if (!isVisible()) show();
  raise();
  activateWindow();
}

void ExternalEditorsDialog::Inform(const std::string& text, MsgKind kind) {
  MessageRequest request = OkMessage(text, kind, texts_);
  // The dialog's object name becomes the owner of the message box.
  request.owner = objectName().toStdString();
  messages_.MsgDlg(request);
}

void ExternalEditorsDialog::Save() {
  const std::string name = name_->text().toStdString();
  const std::string program = path_->text().toStdString();
  // Each failed check shows a message and returns before anything is saved. Missing fields and a
  // non-program are reported as information, while a program that cannot be found is an error,
  // with the program text filled into the pattern.
  switch (CheckEditor(name, program, searchPath_)) {
    case EditorCheck::MissingFields:
      Inform(texts_.Get("Msg67"), MsgKind::Information);
      return;
    case EditorCheck::NotAProgram:
      Inform(texts_.Get("Msg68"), MsgKind::Information);
      return;
    case EditorCheck::NotFound:
      Inform(FillPattern(texts_.Get("Msg69"), {program}), MsgKind::Error);
      return;
    case EditorCheck::Ok:
      break;
  }
  // Writing the settings file never interrupts the user.
  SaveEditor(settings_, editors_, editor_, {name, program, params_->text().toStdString()}, texts_);
  // Emitted only after SaveEditor has run. The parameters are saved from their field as typed,
  // because CheckEditor looks only at the name and the program.
  emit editorChanged(editor_);
}

void ExternalEditorsDialog::Remove() {
  // After the stored entry is removed, the name field shows the name an empty record gets, and the
  // other two fields are cleared.
  RemoveEditor(settings_, editors_, editor_);
  name_->setText(QString::fromStdString(EditorShownName(editor_, "", texts_)));
  path_->clear();
  params_->clear();
  emit editorChanged(editor_);
}

void ExternalEditorsDialog::Browse() {
  // Each slot keeps its own last-used folder in the ExtEditors section, so browsing for one slot
  // does not move another slot's start folder.
  const std::string key = EditorLastFolderKey(editor_);
  const SystemColors colors;
  const IniImage image = settings_.Load();
  const QString start = QString::fromStdString(StartFolder(false, SettingReader(image, colors).Text(kEditors, key)));
  // A test chooser replaces Qt's when one is set. An empty result means the dialog was cancelled,
  // and the function then returns without touching the fields or the settings.
  const QString file = fileDialog_ ? fileDialog_(start) : QFileDialog::getOpenFileName(this, QString(), start);
  if (file.isEmpty()) return;
  const std::string program = file.toStdString();
  path_->setText(file);
  // NameAfterBrowse works out the shown name from the slot, the name already typed and the chosen
  // program.
  name_->setText(QString::fromStdString(NameAfterBrowse(editor_, name_->text().toStdString(), program, texts_)));
  // The chosen file's folder is saved with a trailing slash: "C:/Tools/ed.exe" stores "C:/Tools/".
  settings_.WriteSetting(kEditors, key, QFileInfo(file).absolutePath().toStdString() + "/");
}

void ExternalEditorsDialog::showEvent(QShowEvent* event) {
  // The dialog is centred on the parent at every show: a parent whose centre is at x 500 and a
  // dialog 400 wide give a left edge of 300 before PlaceInsideScreen keeps it on screen.
  if (const QWidget* owner = parentWidget()) {
    const QRect area = owner->geometry();
    PlaceInsideScreen(this, {area.center().x() - width() / 2, area.center().y() - height() / 2, width(), height()});
  }
  QDialog::showEvent(event);
}

// Esc, Close and the title bar all end here.
void ExternalEditorsDialog::hideEvent(QHideEvent* event) {
  // The current width is written on every hide, and the constructor reads it back the next time
  // the dialog is built.
  settings_.WriteSetting(kOptions, "ExtEditorsWidth", std::to_string(width()));
  QDialog::hideEvent(event);
}

}  // namespace tavrix::ui
