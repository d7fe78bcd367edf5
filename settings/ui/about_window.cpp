/*
 * Builds the modal about dialog: the program title, a fixed description, a credits label, a
 * home-page link and an OK button that accepts it. Activating the link opens nothing by itself;
 * the address goes to the openLink callback given at construction. Texts that depend on the chosen
 * language are set in ApplyTexts from the LanguageTexts stored at construction.
 */
#include "settings/ui/about_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "script/setup_values.h"
#include "settings/web_links.h"

namespace tavrix::ui {

namespace {

QLabel* Link(QWidget* parent, const char* name, const QString& caption, WebLink link) {
  const QString address = QString::fromStdString(WebLinkAddress(link));
  // Both the address and the caption are HTML-escaped before going into the anchor, so quotes or
  // angle brackets in either cannot break the label's markup.
  auto* label = new QLabel(QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()), parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(const LanguageTexts& texts, std::function<void(const QString&)> openLink, QWidget* parent)
    : QDialog(parent), texts_(texts) {
  setObjectName("TForm3");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  // The fixed-size constraint sizes the dialog to its contents and keeps the user from resizing
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* name = new QLabel(QString("<b>%1</b>").arg(kProgramTitle), this);
  name->setObjectName("Label1");
  layout->addWidget(name);
  auto* about = new QLabel("Opens Inno Setup installers, lists and extracts their files\n"
                           "and shows their script, through its own console unpacker.",
                           this);
  about->setObjectName("Label2");
  layout->addWidget(about);
  credits_ = new QLabel(this);
  credits_->setObjectName("Label3");
  credits_->setWordWrap(true);
  layout->addWidget(credits_);
  QLabel* home = Link(this, "Label4", "Tavrix home page", WebLink::HomePage);
  layout->addWidget(home);
  connect(home, &QLabel::linkActivated, this, [openLink](const QString& url) { openLink(url); });

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Button1");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // This comes last, after credits_ exists, since ApplyTexts writes into that label.
  ApplyTexts();
}

void AboutWindow::ApplyTexts() {
  setWindowTitle(QString::fromStdString(texts_.Get("AboutFrm")));
  credits_->setText(QString::fromStdString(texts_.Get("AboutLbl")) +
                    " Qt, QScintilla, OpenSSL, zlib, liblzma, libbz2; the installer format as the "
                    "Inno Setup compiler's published source describes it.");
}

}  // namespace tavrix::ui
