/*
 * Builds a read-only properties window from facts already gathered about an entry or a program
 * file. Each row is a selectable label with its own object name. Entry-only rows, the entry's name
 * and its date in the installer, are left out for an own file.
 */
#include "extract/ui/entry_properties_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace tavrix::ui {

EntryPropertiesDialog::EntryPropertiesDialog(const EntryFacts& facts, QWidget* parent, Subject subject)
    : QDialog(parent) {
  setObjectName("EntryProperties");
  const QString path = QString::fromStdString(facts.path);
  const bool entry = subject == Subject::Entry;
  // An entry shows its name as the window title; an own file shows the last part of its path.
  setWindowTitle(entry ? QString::fromStdString(facts.name) : QFileInfo(path).fileName());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Each label is named, parented to the dialog and selectable by mouse, so values can be copied.
  auto row = [&](const char* name, const QString& label, const QString& value) {
    auto* text = new QLabel(value, this);
    text->setObjectName(name);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label, text);
  };
  const QString type = QString::fromStdString(facts.kind);
  // QMimeDatabase looks at the file at the path, its name and its content. An entry that was never
  // extracted there may still get a type from its name alone.
  const QString mime = QMimeDatabase().mimeTypeForFile(path).comment();
  if (entry) row("PropName", "Entry:", QString::fromStdString(facts.name));
  row("PropFile", entry ? "Extracted to:" : "File:", path);
  // The byte count uses the user's locale for grouping, for example 1,234,567 B in English.
  row("PropSize", "Size:", QLocale().toString(static_cast<qulonglong>(facts.bytes)) + " B");
  if (entry) row("PropListedDate", "Date in the installer:", QString::fromStdString(facts.listedDate));
  row("PropModified", "Modified:", QString::fromStdString(facts.modified));
  // With no kind from the facts, only the host's MIME description shows; otherwise it follows the
  // kind in parentheses.
  row("PropType", "Type:", type.isEmpty() ? mime : type + " (" + mime + ")");
  row("PropRunBit", "May be run:", facts.executable ? "yes" : "no");
  // The version row is left out when there are no lines. Several lines are joined into one
  // multi-line label.
  if (!facts.version.empty()) {
    QStringList lines;
    for (const std::string& line : facts.version) lines << QString::fromStdString(line);
    row("PropVersion", "Version:", lines.join('\n'));
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The only button is OK, which accepts and closes the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace tavrix::ui
