/*
 * Builds one message dialog at fixed pixel positions and runs it modally. The icon and coloured
 * header sit at the top left, the plain-text message below them, the four optional radio choices
 * below that, and a band at the bottom holds a centred row of push buttons. The constructor works
 * in a set order: buttons first, because their row sets a minimum width, then the header and
 * message, then the widths (which may turn on word wrap), then the heights, the band and the
 * placement. Each button click, Esc and the close box end in Finish, which swaps the button's code
 * for the chosen action when choices are shown. QtMessagePort::MsgDlg picks the owner and runs one
 * dialog on the stack.
 */
#include "settings/ui/message_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "settings/centering.h"
#include "settings/contrast.h"
#include "script/setup_values.h"
#include "settings/message_text.h"

namespace tavrix::ui {

namespace {

constexpr int kIconSize = 32;
constexpr int kIconLeft = 10 + 8;       // the standard place, moved 8 pixels right
constexpr int kIconTop = 10;
constexpr int kMessageLeft = 54 + 10;   // the standard place, moved 10 pixels right
constexpr int kHeaderTop = 10;
// The narrowest push button; a longer caption makes it its text width plus 8, e.g. a caption 90
// pixels wide gives a 98-pixel button.
constexpr int kStandardButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 4;
constexpr int kBandHeight = 44;
constexpr int kWrapWidth = 450;
const QColor kHeaderColour(37, 87, 137);

// Used for each button position the request gives no caption for; '&' marks the access key, and
// any bit not listed here falls to Help.
QString StandardCaption(unsigned bit) {
  switch (bit) {
    case MsgButton::Yes: return "&Yes";
    case MsgButton::No: return "&No";
    case MsgButton::Ok: return "OK";
    case MsgButton::Cancel: return "Cancel";
    case MsgButton::Abort: return "&Abort";
    case MsgButton::Retry: return "&Retry";
    case MsgButton::Ignore: return "&Ignore";
    case MsgButton::All: return "&All";
    case MsgButton::NoToAll: return "N&o to All";
    case MsgButton::YesToAll: return "Yes to &All";
    default: return "Help";
  }
}

// Object names by button bit, with the same Help fallback, so a button can be found by name
// whatever its caption says.
QString ObjectNameOf(unsigned bit) {
  switch (bit) {
    case MsgButton::Yes: return "Yes";
    case MsgButton::No: return "No";
    case MsgButton::Ok: return "OK";
    case MsgButton::Cancel: return "Cancel";
    case MsgButton::Abort: return "Abort";
    case MsgButton::Retry: return "Retry";
    case MsgButton::Ignore: return "Ignore";
    case MsgButton::All: return "All";
    case MsgButton::NoToAll: return "NoToAll";
    case MsgButton::YesToAll: return "YesToAll";
    default: return "Help";
  }
}

// Width of a caption on one line, access-key marks left out.
int CaptionWidth(const QFontMetrics& metrics, QString caption) {
  // "&&" is a literal ampersand, so it is parked as \x01 while the access marks are removed, then
  // put back: "Save && &Quit" is measured as "Save & Quit".
  caption.replace("&&", "\x01");
  caption.remove('&');
  caption.replace("\x01", "&");
  return metrics.horizontalAdvance(caption);
}

// Every kind not named here, errors included, gets the critical icon.
QStyle::StandardPixmap IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MsgKind::Information: return QStyle::SP_MessageBoxInformation;
    case MsgKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxCritical;
  }
}

const char* HeaderKey(MsgKind kind) {
  static const char* keys[] = {"MsgDlgLbl1", "MsgDlgLbl2", "MsgDlgLbl3", "MsgDlgLbl4", "MsgDlgLbl5"};
  int index = static_cast<int>(kind);
  // An index outside 0 to 4 reads the second key rather than running past the table.
  return keys[index >= 0 && index <= 4 ? index : 1];
}

// CRLF is replaced before lone CRs, so that one Windows line break becomes one newline and not
// two.
QString ForLabel(const std::string& prepared) {
  QString text = QString::fromStdString(prepared);
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

}  // namespace

MessageDialog::MessageDialog(const MessageRequest& request, const LanguageTexts& texts,
                             QWidget* owner)
    : QDialog(owner), kind_(request.kind), buttonSet_(request.buttons),
      showChoices_(request.showChoices) {
  setObjectName("MsgDlg");
  // The dialog lives on the stack in MsgDlg, so Qt must not delete it when it closes.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(kProgramTitle);  // the main window's fixed caption
  // The program's own font, before its main window is up as after.
  setFont(QApplication::font());
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  // The face stays white on a dark theme too: its light text would vanish there.
  const QColor faceText = white.color(QPalette::WindowText);
  // The result becomes the window text colour of everything on the white face.
  const Rgb readable = ReadableOn({faceText.red(), faceText.green(), faceText.blue()}, {255, 255, 255});
  white.setColor(QPalette::WindowText, QColor(readable.r, readable.g, readable.b));
  setPalette(white);
  setAutoFillBackground(true);

  // 1. Line breaks typed as backslash-n; the header by kind.
  const std::string text = PrepareMessageText(request.text);
  // Used in step 8: a single-line message without choices puts the buttons straight under the
  // message, even when that is higher than the icon's bottom plus 12.
  const bool multiLine = MessageLines(text).size() > 1;

  // 2. The band (kept beneath everything), the icon and the buttons.
  band_ = new QWidget(this);
  band_->setObjectName("MsgDlgBand");
  // The standard dialog face colour, set explicitly so the white of the dialog does not
  // pass down to the band.
  QPalette face = band_->palette();
  // The style's standard palette is read, because the dialog's own palette now has a white window
  // colour.
  face.setColor(QPalette::Window, QApplication::style()->standardPalette().color(QPalette::Window));
  band_->setPalette(face);
  band_->setBackgroundRole(QPalette::Window);
  band_->setAutoFillBackground(true);

  auto* icon = new QLabel(this);
  icon->setObjectName("MsgDlgIcon");
  icon->setPixmap(style()->standardIcon(IconOf(kind_)).pixmap(kIconSize, kIconSize));
  icon->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);

  // 3-4. Captions, widths and the row.
  BuildButtons(request);
  // The button row plus 10 pixels at each side is the first minimum: two standard buttons give 75
  // + 4 + 75 + 20 = 174.
  int width = RowWidth() + 20;

  // 5-6. The header line and the message below it.
  header_ = new QLabel(QString::fromStdString(texts.Get(HeaderKey(kind_))), this);
  header_->setObjectName("MsgDlgHeader");
  header_->setTextFormat(Qt::PlainText);
  QFont headerFont = font();
  headerFont.setPointSize(11);
  header_->setFont(headerFont);
  QPalette headerPalette = header_->palette();
  headerPalette.setColor(QPalette::WindowText, kHeaderColour);
  header_->setPalette(headerPalette);
  // Sized to its natural one-line extent, so step 7 can use its right edge.
  header_->adjustSize();
  header_->move(kMessageLeft, kHeaderTop);

  message_ = new QLabel(ForLabel(text), this);
  message_->setObjectName("MsgDlgMessage");
  message_->setTextFormat(Qt::PlainText);
  // Left unwrapped first, so adjustSize measures the message's natural width; wrapping is decided
  // below.
  message_->setWordWrap(false);
  message_->adjustSize();
  // bottom() + 1 is the first pixel row under the header; the message starts 6 pixels below it.
  const int messageTop = header_->geometry().bottom() + 1 + 6;
  int messageWidth = message_->width();

  // 7. Widths.
  width = std::max(width, header_->x() + header_->width() + 30);
  width = std::max(width, 220);
  const QFontMetrics metrics(font());
  const QStringList choiceTexts = {QString::fromStdString(texts.Get("MsgDlgAct1")),
                                   QString::fromStdString(texts.Get("MsgDlgAct2")),
                                   QString::fromStdString(texts.Get("MsgDlgAct3")),
                                   QString::fromStdString(texts.Get("MsgDlgAct4"))};
  // A radio button is its text + 15 wide, or wider where the style's mark needs it.
  auto choiceWidth = [&](const QString& caption) {
    QRadioButton probe(caption);
    probe.setFont(font());
    return std::max(CaptionWidth(metrics, caption) + 15, probe.sizeHint().width());
  };
  if (showChoices_) {
    width = std::max(width, 285);
    // The caption under key MsgDlgActn is measured with the same text-plus-15 rule and counts
    // towards the widest choice.
    int widest = CaptionWidth(metrics, QString::fromStdString(texts.Get("MsgDlgActn"))) + 15;
    for (const auto& caption : choiceTexts) widest = std::max(widest, choiceWidth(caption));
    // Only when the widest choice overflows is the width raised, with a 30-pixel margin: a
    // 250-pixel choice gives 64 + 7 + 250 = 321 > 285, so the width becomes 351.
    if (kMessageLeft + 7 + widest > width) width = kMessageLeft + 7 + widest + 30;
  }
  bool wrap = false;
  // A message up to 450 wide widens the dialog instead: 300 wide gives 64 + 300 + 30 = 394. A
  // wider one wraps, either at the width already reached (600 gives a 506-pixel message) or at 544
  // with a 450-pixel message.
  if (width < kMessageLeft + messageWidth + 30) {
    if (messageWidth <= kWrapWidth) {
      width = kMessageLeft + messageWidth + 30;
    } else {
      if (width >= kMessageLeft + 480) messageWidth = width - kMessageLeft - 30;
      else {
        width = kMessageLeft + 480;
        messageWidth = kWrapWidth;
      }
      wrap = true;
    }
  }
  int messageHeight = message_->height();
  if (wrap) {
    message_->setWordWrap(true);
    // With wrapping on, the label reports the height its text needs at the chosen width.
    messageHeight = message_->heightForWidth(messageWidth);
  }
  message_->setGeometry(kMessageLeft, messageTop, messageWidth, messageHeight);

  // 8. Heights: the content ends 12 pixels below the message or the last choice.
  int contentBottom = message_->geometry().bottom() + 1 + 12;
  int buttonsTop = std::max(kIconTop + kIconSize + 12, contentBottom);
  if (showChoices_) {
    choices_ = new QButtonGroup(this);
    // The choices start 5 pixels under the message, and each one starts 1 pixel under the one
    // before.
    int top = message_->geometry().bottom() + 1 + 5;
    for (int i = 0; i < 4; ++i) {
      auto* choice = new QRadioButton(choiceTexts[i], this);
      choice->setObjectName(QString("MsgDlgChoice%1").arg(i + 1));
      choice->setGeometry(kMessageLeft + 7, top, choiceWidth(choiceTexts[i]),
                          choice->sizeHint().height());
      // The ids are 1 to 4, so checkedId gives the choice number; with none checked QButtonGroup
      // returns -1.
      choices_->addButton(choice, i + 1);
      choiceButtons_.push_back(choice);
      top = choice->geometry().bottom() + 1 + 1;
    }
    // A default choice outside 1 to 4 leaves every choice unchecked.
    if (request.defaultChoice >= 1 && request.defaultChoice <= 4)
      choiceButtons_[request.defaultChoice - 1]->setChecked(true);
    contentBottom = choiceButtons_.back()->geometry().bottom() + 1 + 12;
    buttonsTop = std::max(buttonsTop, contentBottom);
  } else if (!multiLine || buttonsTop < contentBottom) {
    buttonsTop = contentBottom;
  }

  // 9. The band below the content, buttons centred in it.
  const int bandTop = buttonsTop + 10;
  setFixedSize(width, bandTop + kBandHeight);
  band_->setGeometry(0, bandTop, width, kBandHeight);
  // The band is lowered below the widgets it overlaps; CentreButtons then raises each button over
  // it.
  band_->lower();
  // Centres the buttons vertically in the band: bandTop + 22 - 11 puts their top 11 pixels into
  // it.
  CentreButtons(bandTop + kBandHeight / 2 - kButtonHeight / 2);

  // 10. Over the owner, or in the middle of the screen.
  Place(owner);
}

// Captions match the ordered button bits by position: extra captions are ignored, and positions
// without one get the standard caption. Auto-default is off on every button, so focus does not
// move the default; only the button for DefaultButton becomes the default one.
void MessageDialog::BuildButtons(const MessageRequest& request) {
  const QFontMetrics metrics(font());
  buttonBits_ = ButtonsInOrder(request.buttons);
  for (std::size_t i = 0; i < buttonBits_.size(); ++i) {
    const unsigned bit = buttonBits_[i];
    const bool captioned = i < request.captions.size();
    const QString caption =
        captioned ? QString::fromStdString(request.captions[i]) : StandardCaption(bit);
    auto* button = new QPushButton(caption, this);
    button->setObjectName(ObjectNameOf(bit));
    button->setAutoDefault(false);
    button->resize(std::max(kStandardButtonWidth, CaptionWidth(metrics, caption) + 8), kButtonHeight);
    connect(button, &QPushButton::clicked, this, [this, bit] { Press(bit); });
    buttons_.push_back(button);
  }
  // When the default bit is not in the set, ButtonFor returns nullptr and no button is the
  // default.
  if (QPushButton* def = ButtonFor(DefaultButton(request.buttons))) {
    def->setDefault(true);
    def->setFocus();
  }
}

// The widths plus one gap between each pair, and 0 for no buttons: three 75-pixel buttons give 225
// + 8 = 233.
int MessageDialog::RowWidth() const {
  int row = 0;
  for (auto* button : buttons_) row += button->width();
  return row + kButtonGap * static_cast<int>(buttons_.empty() ? 0 : buttons_.size() - 1);
}

void MessageDialog::CentreButtons(int top) {
  // Integer halves, so an odd remainder can leave the row one pixel off centre.
  int left = width() / 2 - RowWidth() / 2;
  for (auto* button : buttons_) {
    button->move(left, top);
    button->raise();
    left += button->width() + kButtonGap;
  }
}

// buttonBits_ and buttons_ are filled together, so a shared index pairs each bit with its button.
QPushButton* MessageDialog::ButtonFor(unsigned buttonBit) const {
  for (std::size_t i = 0; i < buttonBits_.size(); ++i)
    if (buttonBits_[i] == buttonBit) return buttons_[i];
  return nullptr;
}

QRadioButton* MessageDialog::Choice(int number) const {
  if (number < 1 || number > static_cast<int>(choiceButtons_.size())) return nullptr;
  return choiceButtons_[number - 1];
}

// With an owner, its window is restored and raised first. The dialog is then centred over the
// window's frame by CenteredLeft/CenteredTop, in coordinates relative to the work area and shifted
// back afterwards. Without a screen a 1024x768 area stands in. Without an owner the dialog is
// centred on the primary screen's full geometry, not its work area.
void MessageDialog::Place(QWidget* owner) {
  if (owner) {
    // Bring the owner back to the screen first.
    QWidget* top = owner->window();
    if (top->isMinimized()) top->showNormal();
    if (top->isVisible()) {
      top->raise();
      top->activateWindow();
    }
    const QRect frame = top->frameGeometry();
    const QRect area = top->screen() ? top->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    WindowRect reference{frame.left() - area.left(), frame.top() - area.top(), frame.width(),
                         frame.height()};
    move(area.left() + CenteredLeft(reference, width(), area.width()),
         area.top() + CenteredTop(reference, height(), area.height()));
    return;
  }
  QScreen* screen = QApplication::primaryScreen();
  const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  move(whole.left() + whole.width() / 2 - width() / 2, whole.top() + whole.height() / 2 - height() / 2);
}

int MessageDialog::Run() {
  // 11. The error sound for errors, the exclamation sound for warnings.
  if (kind_ == MsgKind::Error || kind_ == MsgKind::UnpackerError || kind_ == MsgKind::Warning)
    QApplication::beep();
  return exec();
}

void MessageDialog::Press(unsigned buttonBit) {
  const int code = ButtonResult(buttonBit);
  // A button whose result is 0 leaves the dialog open.
  if (code != 0) Finish(code);  // Help closes nothing
}

void MessageDialog::Finish(int code) {
  // With choices shown, the pressed button's own code is dropped and the result comes from the
  // checked radio id.
  if (showChoices_) code = ChoiceResult(choices_ ? choices_->checkedId() : 0);
  done(code);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Esc presses the cancel button; without one it does nothing.
    if (QPushButton* cancel = ButtonFor(CancelButton(buttonSet_))) cancel->click();
    // Accepted here, so QDialog's own Esc handling, which would call reject and give the close-box
    // result, never runs.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every reject path, the close box among them, ends with the result the button set gives for the
// close box.
void MessageDialog::reject() { Finish(CloseBoxResult(buttonSet_)); }

// The first top-level widget whose object name matches becomes the owner; otherwise defaultOwner_
// is used, and if that is null the dialog is centred on the primary screen.
int QtMessagePort::MsgDlg(const MessageRequest& request) {
  QWidget* owner = defaultOwner_;
  if (!request.owner.empty())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QString::fromStdString(request.owner)) {
        owner = w;
        break;
      }
  MessageDialog dialog(request, texts_, owner);
  return dialog.Run();
}

}  // namespace tavrix::ui
