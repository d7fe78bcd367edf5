// The commands on list entries: the detections of encrypted files and bundled installers
// (View menu) and the single-file actions of the context menu.
#pragma once
#include <QObject>
#include <cstddef>
#include <optional>

#include "app/entry_context.h"
#include "app/single_entry.h"

namespace tavrix::ui {

class ExtractionCommands;
struct WindowServices;

class EntryActionCommands : public QObject {
  Q_OBJECT
 public:
  // The jobs take the password from the Extract dialog's box (extraction).
  EntryActionCommands(WindowServices& services, const ExtractionCommands& extraction);

  // View menu.
  void DetectEncryptedFiles();
  void DetectBundledInstallers();

  // Context menu.
  void RunSelected();
  void TryOpenSelected();
  void ViewSelectedInEditor(int editor);
  void ShowSelectedProperties();
  // The one selected entry's file for the internal viewer, fetched like every single-entry
  // command; nothing when it could not be had (the reason was shown).
  std::optional<EntryCopy> FetchSelected();

  // What a job on entries works with now.
  EntryContext Context() const;

 signals:
  // An external file editor without a program was to be assigned (editor 1 to 3).
  void editorConfigurationRequested(int editor);
  // An entry's copy to be shown as text in the program's own viewer.
  void textViewRequested(const QString& path, const QString& name);

 private:
  // The one selected row, after the guard's message for several; nothing otherwise.
  std::optional<std::size_t> SingleRow(const char* severalKey);
  void Beep();
  // The desktop's starter, with what the window does itself: the editors dialog and the
  // program's own viewer.
  ProgramStarter Starter();

  WindowServices& s_;
  const ExtractionCommands& extraction_;
};

}  // namespace tavrix::ui
