/*
 * Runs a non-modal find dialog over the viewer's editor: it finds the next occurrence of the typed
 * text, keeps a search history and counts matches on request. The constructor builds the widgets,
 * loads the stored ViewerSearchSettings into settings_now_ and connects the signals. Find or Enter
 * goes through FindButton, which updates the history and then calls FindNext, a QScintilla
 * findFirst from the selection. The clickable count label shows its state by colour: red while
 * counting, blue when the shown count may no longer apply, and normal text colour otherwise.
 * counted_ holds the last counted text, and every option is written back from settings_now_ when
 * the dialog closes.
 */
#include "viewer/ui/search_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "settings/contrast.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

using Sci = QsciScintillaBase;

// Converts a UTF-8 std::string, as returned by the language texts and settings, to a QString.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The viewer is the parent and Qt::Tool makes this a tool window, so it belongs to the viewer and
// does not block it.
SearchDialog::SearchDialog(ViewerWindow& viewer, const SettingsFile& settings,
                           const LanguageTexts& texts, bool privateMode)
    : QDialog(&viewer, Qt::Tool), viewer_(viewer), settings_(settings), texts_(texts),
      privateMode_(privateMode) {
  setObjectName("TForm7");
  setModal(false);
  setWindowTitle(Q(texts_.Get("SearchFrm")));

  label1_ = new QLabel(Q(texts_.Get("SearchLbl1")), this);
  label1_->setObjectName("Label1");
  box_ = new QComboBox(this);
  box_->setObjectName("ComboBox1");
  box_->setEditable(true);
  // Typed texts are not added to the list here; FindButton keeps the list in step with the
  // history.
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->setMaxVisibleItems(6);
  // The filter catches Return and Enter in the edit so that they run FindButton.
  box_->lineEdit()->installEventFilter(this);
  box_->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
  button_ = new QPushButton(Q(texts_.Get("SearchBtn1")), this);
  button_->setObjectName("Button1");
  // Stays disabled while the text is empty; SearchTextChanged and TakeSearchText switch it.
  button_->setEnabled(false);
  button_->setAutoDefault(false);

  direction_ = new QGroupBox(" " + Q(texts_.Get("SearchGrp2")) + " ", this);
  direction_->setObjectName("GroupBox2");
  backward_ = new QRadioButton(Q(texts_.Get("SearchRb1")), direction_);
  backward_->setObjectName("RadioButton1");
  forward_ = new QRadioButton(Q(texts_.Get("SearchRb2")), direction_);
  forward_->setObjectName("RadioButton2");
  auto* dirLayout = new QVBoxLayout(direction_);
  dirLayout->addWidget(backward_);
  dirLayout->addWidget(forward_);

  options_ = new QGroupBox(" " + Q(texts_.Get("SearchGrp1")) + " ", this);
  options_->setObjectName("GroupBox1");
  auto* optLayout = new QVBoxLayout(options_);
  // Pairs each member with its text key; the loop creates the boxes in this order and names them
  // CheckBox1 to CheckBox4.
  const std::pair<QCheckBox**, const char*> boxes[] = {{&matchCase_, "SearchChk1"},
                                                       {&wholeWord_, "SearchChk2"},
                                                       {&wrapAround_, "SearchChk3"},
                                                       {&keepFocus_, "SearchChk4"}};
  int number = 1;
  for (const auto& [box, key] : boxes) {
    *box = new QCheckBox(Q(texts_.Get(key)), options_);
    (*box)->setObjectName(QString("CheckBox%1").arg(number++));
    optLayout->addWidget(*box);
  }

  // Shows the placeholder until CountClicked puts a count in.
  count_ = new QLabel("(" + Q(texts_.Get("SearchLbl2")) + ")", this);
  count_->setObjectName("Label3");
  count_->setCursor(Qt::PointingHandCursor);
  // The filter turns a mouse release on this label into CountClicked.
  count_->installEventFilter(this);

  auto* top = new QHBoxLayout;
  top->addWidget(box_, 1);
  top->addSpacing(9);
  top->addWidget(button_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(direction_);
  groups->addSpacing(10);
  groups->addWidget(options_);
  auto* layout = new QVBoxLayout(this);
  auto* labels = new QHBoxLayout;
  labels->addWidget(label1_);
  labels->addStretch(1);
  labels->addWidget(count_);
  layout->addLayout(labels);
  layout->addLayout(top);
  layout->addLayout(groups);

  // The history fills the list in stored order; index -1 and the empty edit text leave nothing
  // preselected.
  settings_now_ = LoadViewerSearchSettings(settings_, privateMode_);
  for (const std::string& item : settings_now_.history) box_->addItem(Q(item));
  box_->setCurrentIndex(-1);
  box_->setEditText({});
  matchCase_->setChecked(settings_now_.caseSensitive);
  wholeWord_->setChecked(settings_now_.wholeWord);
  wrapAround_->setChecked(settings_now_.wrapAround);
  keepFocus_->setChecked(settings_now_.keepFocus);
  (settings_now_.forward ? forward_ : backward_)->setChecked(true);
  // alphaBlend runs from 0 to 255, so 255 is fully opaque and 204 gives 0.8.
  setWindowOpacity(settings_now_.alphaBlend / 255.0);

  connect(button_, &QPushButton::clicked, this, [this] { FindButton(); });
  connect(box_, &QComboBox::editTextChanged, this, [this](const QString& t) { SearchTextChanged(t); });
  // Only case and whole word change what is counted, so only these two mark the count stale.
  connect(matchCase_, &QCheckBox::clicked, this, [this] { OptionClicked(); });
  connect(wholeWord_, &QCheckBox::clicked, this, [this] { OptionClicked(); });
  // The edit's standard menu gets one more entry that clears the history.
  connect(box_->lineEdit(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QLineEdit* edit = box_->lineEdit();
    QMenu* menu = edit->createStandardContextMenu();
    menu->addSeparator();
    QAction* clear = menu->addAction("Clear history");
    clear->setObjectName("Clearhistory1");
    // Disabled when the list is already empty.
    clear->setEnabled(box_->count() > 0);
    // box_->clear() also resets the edit text, so the text and its selection are saved first and
    // put back. The cleared history is stored only when SaveSettings runs on close.
    connect(clear, &QAction::triggered, this, [this, edit] {
      const QString text = edit->text();
      const int start = edit->selectionStart(), length = edit->selectedText().size();
      box_->clear();
      settings_now_.history.clear();
      edit->setText(text);
      // selectionStart is -1 when nothing was selected, and then no selection is restored.
      if (start >= 0) edit->setSelection(start, length);
    });
    menu->exec(edit->mapToGlobal(pos));
    // createStandardContextMenu hands the menu to the caller, so it is deleted once exec returns.
    delete menu;
  });
}

QString SearchDialog::SearchText() const { return box_->currentText(); }

void SearchDialog::TakeSearchText(const QString& text, bool staleCount) {
  box_->setEditText(text);
  box_->lineEdit()->selectAll();
  button_->setEnabled(!text.isEmpty());
  // Uses the same ": " test as MarkCountStale and SearchTextChanged to tell a shown count from the
  // placeholder.
  if (staleCount && count_->text().contains(": ")) SetCountColour(Qt::blue);
}

SearchOptions SearchDialog::Options() const {
  return {matchCase_->isChecked(), wholeWord_->isChecked()};
}

// An empty text returns false at once, with no beep and no caret move.
bool SearchDialog::FindNext(const QString& text) {
  if (text.isEmpty()) return false;
  QsciScintilla* editor = viewer_.Editor();
  // Running() reports true only for the length of this search.
  running_ = true;
  const SearchOptions options = Options();
  const bool forward = forward_->isChecked();
  // Forward from the end of the selection, backward from its start, so that a found
  // occurrence is not found again.
  const long from = editor->SendScintilla(forward ? Sci::SCI_GETSELECTIONEND : Sci::SCI_GETSELECTIONSTART);
  // findFirst takes a line and an index, so the byte position is converted first.
  int line = 0, index = 0;
  editor->lineIndexFromPosition(static_cast<int>(from), &line, &index);
  // QScintilla's own wrap is off; the wrap-around option is handled below by moving the caret.
  const bool found = editor->findFirst(text, false, options.matchCase, options.wholeWord, false,
                                       forward, line, index, true);
  if (found) {
    if (!keepFocus_->isChecked()) editor->setFocus();
  } else {
    QApplication::beep();
    // On a miss with wrap around, the caret moves to the start (forward) or the end (backward), so
    // the next press searches from there. This call still returns false.
    if (wrapAround_->isChecked()) {
      editor->SendScintilla(forward ? Sci::SCI_DOCUMENTSTART : Sci::SCI_DOCUMENTEND);
    }
  }
  running_ = false;
  return found;
}

std::int64_t SearchDialog::CountMatches(const QString& text) {
  // repaint() draws the red at once, because the count runs on this thread and no paint event
  // would arrive before it ends.
  SetCountColour(Qt::red);
  count_->repaint();
  // Counts over the editor's bytes, with the text converted to UTF-8 and the current case and
  // whole-word options.
  const std::int64_t count = tavrix::CountMatches(viewer_.EditorText(), text.toStdString(), Options());
  SetCountColour(palette().color(QPalette::WindowText));
  return count;
}

void SearchDialog::MarkCountStale() {
  // An empty counted_ makes any later text differ from it in SearchTextChanged.
  counted_.clear();
  // Compares against the adjusted blue, because that is the colour SetCountColour stores.
  if (count_->text().contains(": ") && count_->palette().color(QPalette::WindowText) != ReadableCount(Qt::blue))
    SetCountColour(Qt::blue);
}

QColor SearchDialog::ReadableCount(const QColor& colour) const {
  // Red while counting and blue when stale, as near as they stay readable on the theme.
  const QColor window = palette().color(QPalette::Window);
  const Rgb shown = ReadableOn({colour.red(), colour.green(), colour.blue()}, {window.red(), window.green(), window.blue()});
  return QColor(shown.r, shown.g, shown.b);
}

void SearchDialog::SetCountColour(const QColor& colour) {
  // The adjusted colour goes into the label's own palette, and later comparisons read it back from
  // there.
  QPalette p = count_->palette();
  p.setColor(QPalette::WindowText, ReadableCount(colour));
  count_->setPalette(p);
}

void SearchDialog::FindButton() {
  const QString text = box_->currentText();
  const std::string typed = text.toStdString();
  const std::size_t before = settings_now_.history.size();
  // AddToSearchHistory changes the list in place; comparing it with the copy shows whether the
  // combo box needs updating.
  const std::vector<std::string> old = settings_now_.history;
  AddToSearchHistory(settings_now_.history, typed);
  if (settings_now_.history != old) {
    // The list follows the history: the new text on top, the oldest dropped.
    const QSignalBlocker block(box_);
    // When the history was already at kSearchHistoryLimit, the last entry is removed before the
    // new one goes on top.
    if (before >= kSearchHistoryLimit) box_->removeItem(box_->count() - 1);
    box_->insertItem(0, text);
    box_->setCurrentIndex(0);
  }
  // Searches even when the history did not change.
  FindNext(text);
}

void SearchDialog::CountClicked() {
  const QString text = box_->currentText();
  // A non-empty text is counted and remembered as counted_; an empty one resets the label to the
  // placeholder in the normal colour.
  if (!text.isEmpty()) {
    count_->setText("(" + Q(texts_.Get("SearchLbl3")) + " " + QString::number(CountMatches(text)) + ")");
    counted_ = text;
  } else {
    counted_.clear();
    SetCountColour(palette().color(QPalette::WindowText));
    count_->setText("(" + Q(texts_.Get("SearchLbl2")) + ")");
  }
}

void SearchDialog::OptionClicked() {
  MarkCountStale();
  // Passes the new options on only while the viewer shows smart highlighting.
  if (viewer_.SmartHighlightShown()) viewer_.SetSmartHighlightOptions(Options());
}

void SearchDialog::SearchTextChanged(const QString& text) {
  button_->setEnabled(!text.isEmpty());
  // A count turns blue as soon as the text differs from the counted one.
  if (count_->text().contains(": ") && text != counted_) SetCountColour(Qt::blue);
}

void SearchDialog::showEvent(QShowEvent* event) {
  // Centres on the viewer only on the first show; later shows keep the position the user left.
  if (!placed_) {
    placed_ = true;
    adjustSize();
    const QRect v = viewer_.frameGeometry();
    move(v.center() - rect().center());
  }
  QDialog::showEvent(event);
}

void SearchDialog::closeEvent(QCloseEvent* event) {
  // Every close, including Esc and Ctrl+F in keyPressEvent, stores the options and history.
  SaveSettings();
  QDialog::closeEvent(event);
}

void SearchDialog::SaveSettings() {
  // Copies the check boxes and direction into settings_now_, which already holds the current
  // history.
  settings_now_.caseSensitive = matchCase_->isChecked();
  settings_now_.wholeWord = wholeWord_->isChecked();
  settings_now_.wrapAround = wrapAround_->isChecked();
  settings_now_.keepFocus = keepFocus_->isChecked();
  settings_now_.forward = forward_->isChecked();
  SaveViewerSearchSettings(settings_, privateMode_, settings_now_);
}

void SearchDialog::keyPressEvent(QKeyEvent* event) {
  // Ctrl+F closes only without Alt, so Ctrl+Alt+F still goes to the base class.
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Escape ||
      (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier) && !alt)) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == count_ && event->type() == QEvent::MouseButtonRelease) {
    CountClicked();
    return true;
  }
  if (watched == box_->lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FindButton();
      return true;  // swallowed, so no default button fires
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tavrix::ui
