/*
 * Builds and drives the Qt dialog that shows six detail lines and a signature verdict. Prepare
 * fills the labels and, when verification is wanted, starts a single-shot timer. StartCheck then
 * runs SignatureResultText on a QThread. When the thread finishes, the result is shown only if no
 * later Prepare has raised generation_. WaitForCheck joins a running thread, and the destructor
 * calls it, so the window is not destroyed while a check runs.
 */
#include "properties/ui/setup_properties_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "properties/signature_check.h"

namespace tavrix::ui {

namespace {

QString Text(const LanguageTexts& texts, const char* key) { return QString::fromStdString(texts.Get(key)); }

// Group captions carry a blank on each side.
QString GroupCaption(const LanguageTexts& texts, const char* key) { return " " + Text(texts, key) + " "; }

}  // namespace

SetupPropertiesWindow::SetupPropertiesWindow(const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
  setObjectName("TForm10");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowModality(Qt::ApplicationModal);

  auto* layout = new QVBoxLayout(this);
  // With a fixed-size constraint the dialog follows its contents, which ShowResult relies on when
  // it calls adjustSize.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  details_ = new QGroupBox(this);
  details_->setObjectName("GroupBox1");
  auto* detailsLayout = new QVBoxLayout(details_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = new QLabel(details_);
    lines_[i]->setObjectName(QString("Label%1").arg(i + 1));
    lines_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detailsLayout->addWidget(lines_[i]);
  }
  layout->addWidget(details_);

  signature_ = new QGroupBox(this);
  signature_->setObjectName("GroupBox2");
  auto* signatureLayout = new QVBoxLayout(signature_);
  result_ = new QLabel(signature_);
  result_->setObjectName("Label8");
  result_->setWordWrap(true);
  result_->setMinimumWidth(205);
  signatureLayout->addWidget(result_);
  layout->addWidget(signature_);

  ok_ = new QPushButton(this);
  ok_->setObjectName("Button1");
  ok_->setText("OK");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  // Prepare calls stop() on this timer, so a check still pending from an earlier showing never
  // starts.
  timer1_->setSingleShot(true);
  timer1_->setInterval(400);
  connect(timer1_, &QTimer::timeout, this, &SetupPropertiesWindow::StartCheck);
}

SetupPropertiesWindow::~SetupPropertiesWindow() { WaitForCheck(); }

void SetupPropertiesWindow::ApplyTexts() {
  setWindowTitle(Text(texts_, "PropertiesFrm"));
  details_->setTitle(GroupCaption(texts_, "PropertiesGrp1"));
  signature_->setTitle(GroupCaption(texts_, "PropertiesGrp2"));
}

void SetupPropertiesWindow::Prepare(const PropertiesDetails& details, const std::string& installerPath,
                                    bool verify) {
  ApplyTexts();
  ++generation_;
  path_ = installerPath;
  // details.lines must hold at least as many entries as there are labels (six).
  for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(QString::fromStdString(details.lines[i]));
  signature_->setVisible(verify);
  timer1_->stop();
  if (!verify) return;
  result_->setText(Text(texts_, "PropertiesLbl8"));
  timer1_->start();
}

QString SetupPropertiesWindow::ResultText() const { return result_->text(); }

// The check reads the whole file and may take a moment on a large installer, so it runs
// on a thread of its own and the window stays usable meanwhile.
void SetupPropertiesWindow::StartCheck() {
  // The previous thread is joined first, so at most one check runs at a time.
  WaitForCheck();
  // The string is shared so that both the worker and the finished handler keep it alive, whichever
  // ends last.
  auto result = std::make_shared<std::string>();
  const int generation = generation_;
  // The locale is read here, on the window's thread.
  const std::string separator = QLocale().groupSeparator().toStdString();
  // The lambda captures copies of everything it uses, so the worker reads no window member while
  // the GUI thread may change them.
  checker_ = QThread::create([result, path = path_, texts = texts_, anchors = anchors_, separator] {
    *result = SignatureResultText(path, texts, anchors, separator);
  });
  QThread* thread = checker_;
  thread->setParent(this);  // a window closed for good waits for it and frees it
  // With the window as the context object, this handler runs on the window's thread; checker_ is
  // cleared only if no newer thread has replaced it.
  connect(thread, &QThread::finished, this, [this, thread, result, generation] {
    if (checker_ == thread) checker_ = nullptr;
    thread->deleteLater();
    if (generation == generation_) ShowResult(QString::fromStdString(*result));
    // checkFinished is emitted even when the result is dropped, so a waiter learns that every
    // thread has ended.
    emit checkFinished();
  });
  thread->start();
}

void SetupPropertiesWindow::ShowResult(const QString& text) {
  result_->setText(text);
  // This lets the fixed-size dialog grow to fit a long wrapped result.
  adjustSize();
}

void SetupPropertiesWindow::WaitForCheck() {
  if (!checker_) return;
  checker_->wait();  // the check never waits on the network, so this ends soon
}

void SetupPropertiesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tavrix::ui
