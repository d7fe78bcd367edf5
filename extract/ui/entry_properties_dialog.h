// A small window with what the host can say about one extracted entry, or about a file of
// its own (the loaded installer).
#pragma once
#include <QDialog>

#include "extract/entry_facts.h"

namespace tavrix::ui {

class EntryPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Subject { Entry, OwnFile };
  EntryPropertiesDialog(const EntryFacts& facts, QWidget* parent = nullptr, Subject subject = Subject::Entry);
};

}  // namespace tavrix::ui
