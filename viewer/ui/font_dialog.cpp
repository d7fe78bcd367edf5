/*
 * Modal font dialog for the viewer. It lists installed fixed-pitch faces and their sizes, a
 * line-spacing spinner and three smoothing buttons, and it applies each change to the viewer at
 * once through ApplyFont. The filling_ flag mutes the combo boxes' change handlers while lists are
 * refilled, so a refill never applies a half-chosen font. The constructor loads the stored font
 * and applies it before the dialog is first opened. Open refills the lists each time, and done
 * saves the viewer's current font when the dialog closes.
 */
#include "viewer/ui/font_dialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "settings/message_text.h"
#include "viewer/font_choice.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Each installed family is paired with its fixed-pitch flag, and FixedPitchFaces decides which are
// listed.
std::vector<std::string> InstalledFixedFaces() {
  std::vector<FontFamily> families;
  for (const QString& family : QFontDatabase::families())
    families.push_back({family.toStdString(), QFontDatabase::isFixedPitch(family)});
  return FixedPitchFaces(families);
}

std::vector<int> SizesOf(const QString& face) {
  std::vector<int> bitmap;
  // Only a face that is neither smoothly nor otherwise scalable hands its own point sizes to
  // FaceSizes.
  const bool scalable = QFontDatabase::isSmoothlyScalable(face) || QFontDatabase::isScalable(face);
  if (!scalable)
    for (int size : QFontDatabase::pointSizes(face)) bitmap.push_back(size);
  return FaceSizes(scalable, bitmap);
}

}  // namespace

FontDialog::FontDialog(ViewerWindow& viewer, const SettingsFile& settings,
                       const LanguageTexts& texts, MessagePort& messages)
    : QDialog(&viewer), viewer_(viewer), settings_(settings), texts_(texts), messages_(messages) {
  setObjectName("TForm8");
  setModal(true);
  setWindowTitle(Q(texts_.Get("FontFrm")));

  faces_ = new QComboBox(this);
  faces_->setObjectName("ComboBox1");
  faces_->setMaxVisibleItems(6);
  sizes_ = new QComboBox(this);
  sizes_->setObjectName("ComboBox2");
  sizes_->setMaxVisibleItems(6);
  spacing_ = new QSpinBox(this);
  spacing_->setObjectName("SpinEdit1");
  spacing_->setRange(INT_MIN, INT_MAX);
  // The value changes only by the arrows.
  spacing_->findChild<QLineEdit*>()->setReadOnly(true);
  smoothing_ = new QGroupBox(" " + Q(texts_.Get("FontGrp1")) + " ", this);
  smoothing_->setObjectName("GroupBox1");
  auto* smoothLayout = new QHBoxLayout(smoothing_);
  const QString captions[] = {Q(texts_.Get("FontRb1")), "AntiAlias", "ClearType"};
  for (int i = 0; i < 3; ++i) {
    smoothButtons_[i] = new QRadioButton(captions[i], smoothing_);
    smoothButtons_[i]->setObjectName(QString("RadioButton%1").arg(i + 1));
    smoothLayout->addWidget(smoothButtons_[i]);
    // The clicked signal is used, so setChecked from code, as in RestoreDefaults, does not apply
    // by itself.
    connect(smoothButtons_[i], &QRadioButton::clicked, this, [this] { Apply(); });
  }
  default_ = new QPushButton(Q(texts_.Get("FontBtn1")), this);
  default_->setObjectName("Button1");
  default_->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(Q(texts_.Get("FontLbl1")), faces_);
  form->addRow(Q(texts_.Get("FontLbl2")), sizes_);
  form->addRow(Q(texts_.Get("FontLbl3")), spacing_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(smoothing_);
  layout->addWidget(default_, 0, Qt::AlignRight);
  adjustSize();

  connect(faces_, &QComboBox::currentIndexChanged, this, [this] { FaceChosen(); });
  connect(sizes_, &QComboBox::currentIndexChanged, this, [this] { SizeChosen(); });
  connect(spacing_, &QSpinBox::valueChanged, this, [this](int value) {
    font_.lineSpacing = value;
    viewer_.ApplyFont(font_);
  });
  connect(default_, &QPushButton::clicked, this, [this] { RestoreDefaults(); });

  // The stored font reaches the viewer before the dialog is ever opened.
  font_ = LoadViewerFontSettings(settings_);
  {
    // The blocker keeps the stored spacing from reaching ApplyFont before the rest of the font is
    // loaded. The single ApplyFont below covers it.
    const QSignalBlocker block(spacing_);
    spacing_->setValue(font_.lineSpacing);
  }
  // A stored smoothing outside 0 to 2 checks the third button, which matches CheckedSmoothing's
  // fallback of 2.
  smoothButtons_[font_.smoothing >= 0 && font_.smoothing <= 2 ? font_.smoothing : 2]->setChecked(true);
  viewer_.ApplyFont(font_);
}

void FontDialog::FillLists() {
  filling_ = true;
  faces_->clear();
  for (const std::string& face : InstalledFixedFaces()) faces_->addItem(Q(face));
  std::vector<std::string> listed;
  for (int i = 0; i < faces_->count(); ++i) listed.push_back(faces_->itemText(i).toStdString());
  // ChooseFace picks among the listed faces, given the viewer's current font name.
  faces_->setCurrentText(Q(ChooseFace(listed, viewer_.CurrentFont().name)));
  FillSizes(faces_->currentText(), QString::number(viewer_.CurrentFont().size));
  // filling_ is cleared before FaceChosen, whose early return would otherwise skip refilling the
  // sizes and applying.
  filling_ = false;
  FaceChosen();
}

void FontDialog::Open() {
  FillLists();
  const QRect v = viewer_.frameGeometry();
  move(v.center() - rect().center());
  exec();
}

void FontDialog::FillSizes(const QString& face, const QString& keepSize) {
  // The earlier flag is restored rather than cleared, so a call made while FillLists or
  // RestoreDefaults is filling stays muted.
  const bool wasFilling = filling_;
  filling_ = true;
  sizes_->clear();
  const std::vector<int> sizes = SizesOf(face);
  for (int size : sizes) sizes_->addItem(QString::number(size));
  // An empty size list selects nothing, and Apply then keeps the size it had.
  sizes_->setCurrentIndex(sizes.empty() ? -1 : ChooseSizeIndex(sizes, keepSize.toInt()));
  filling_ = wasFilling;
}

void FontDialog::FaceChosen() {
  if (filling_ || faces_->currentIndex() < 0) return;
  // The current size text goes to ChooseSizeIndex to be matched in the new face's list.
  FillSizes(faces_->currentText(), sizes_->currentText());
  Apply();
}

void FontDialog::SizeChosen() {
  if (!filling_) Apply();
}

int FontDialog::CheckedSmoothing() const {
  for (int i = 0; i < 3; ++i)
    if (smoothButtons_[i]->isChecked()) return i;
  return 2;
}

void FontDialog::Apply() {
  if (faces_->currentIndex() >= 0) font_.name = faces_->currentText().toStdString();
  if (sizes_->currentIndex() >= 0) font_.size = sizes_->currentText().toInt();
  font_.smoothing = CheckedSmoothing();
  viewer_.ApplyFont(font_);
}

void FontDialog::RestoreDefaults() {
  // MatchFixedString compares without letter case.
  const int index = faces_->findText("Courier New", Qt::MatchFixedString);
  if (index < 0) {
    MessageRequest request = OkMessage(texts_.Get("Msg66"), MsgKind::Error, texts_);
    request.owner = objectName().toStdString();
    messages_.MsgDlg(request);
    return;
  }
  filling_ = true;
  faces_->setCurrentIndex(index);
  FillSizes(faces_->currentText(), "8");
  // filling_ does not mute the spinner. If the value changes, its handler stores it and calls
  // ApplyFont once more before the final Apply.
  spacing_->setValue(-1);
  smoothButtons_[2]->setChecked(true);
  filling_ = false;
  Apply();
}

void FontDialog::done(int result) {
  // What is saved is the viewer's current font with the checked smoothing set on it. It is saved
  // for any result, a cancelled dialog included.
  font_ = viewer_.CurrentFont();
  font_.smoothing = CheckedSmoothing();
  SaveViewerFontSettings(settings_, font_);
  QDialog::done(result);
}

}  // namespace tavrix::ui
