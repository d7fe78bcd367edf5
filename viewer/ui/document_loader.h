// Fills an editor document with a large text on a worker thread, so that showing a 20 MB
// script never stalls the window: the memory of a fresh document is what costs, and that
// is paid off the window's thread. The filled document is handed over on the window's
// thread, where it replaces the editor's own in one step.
#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewer/jump_sections.h"

class QsciScintillaBase;

namespace tavrix::ui {

class DocumentLoader {
 public:
  // `document` is a Scintilla document holding one reference for the receiver, or null
  // when the text could not be loaded (out of memory).
  using Done = std::function<void(void* document, std::vector<JumpEntry> jumps)>;

  explicit DocumentLoader(QsciScintillaBase* editor);
  ~DocumentLoader();  // waits for a worker still filling and drops its document
  DocumentLoader(const DocumentLoader&) = delete;
  DocumentLoader& operator=(const DocumentLoader&) = delete;

  // Starts filling a new document with `text`, which moves to the worker (with the Jump
  // menu's entries read from it when asked); `done` runs on the window's thread. Returns
  // false, with `text` left as it was, when the editor could not make a document.
  bool Start(std::string& text, bool readJumps, Done done);
  // The load under way is dropped: its `done` never runs.
  void Cancel();
  bool Busy() const { return current_ != nullptr; }

 private:
  struct Job;
  void Finished(const std::shared_ptr<Job>& job);
  void Release(void* document);

  QsciScintillaBase* editor_;
  std::unique_ptr<QObject> context_;  // receives the workers' reports; gone with the loader
  std::shared_ptr<Job> current_;
  std::vector<std::shared_ptr<Job>> jobs_;  // running or reported, not yet joined
};

}  // namespace tavrix::ui
