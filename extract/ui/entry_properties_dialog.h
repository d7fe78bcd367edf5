// A small window with what the host can say about one extracted entry.
#pragma once
#include <QDialog>

#include "extract/entry_facts.h"

namespace tavrix::ui {

class EntryPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  EntryPropertiesDialog(const EntryFacts& facts, QWidget* parent = nullptr);
};

}  // namespace tavrix::ui
