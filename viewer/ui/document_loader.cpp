#include "viewer/ui/document_loader.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>

// The object SCI_CREATELOADER returns: Scintilla's loader interface, whose header is not
// installed with QScintilla. Declared here as the library declares it, with its name, in
// the global namespace and with its members in order, so that it is the same type.
class ILoader {
 public:
  virtual int Release() = 0;
  virtual int AddData(const char* data, std::ptrdiff_t length) = 0;  // 0 when stored
  virtual void* ConvertToDocument() = 0;

 protected:
  ~ILoader() = default;
};

namespace tavrix::ui {

using Sci = QsciScintillaBase;

struct DocumentLoader::Job {
  std::thread thread;
  std::atomic<bool> cancelled{false};
  Done done;
  // Written by the worker before it reports; read on the window's thread after the join.
  void* document = nullptr;
  std::vector<JumpEntry> jumps;
};

DocumentLoader::DocumentLoader(QsciScintillaBase* editor)
    : editor_(editor), context_(std::make_unique<QObject>()) {}

DocumentLoader::~DocumentLoader() {
  // Joined first: a worker posts its report before it ends, so none can post to a context
  // being destroyed; the reports still queued go with the context.
  for (const auto& job : jobs_) {
    job->cancelled = true;
    if (job->thread.joinable()) job->thread.join();
  }
  context_.reset();
  for (const auto& job : jobs_) Release(job->document);
}

bool DocumentLoader::Start(std::string& text, bool readJumps, Done done) {
  Cancel();
  auto* loader = reinterpret_cast<ILoader*>(
      editor_->SendScintilla(Sci::SCI_CREATELOADER, 0ul, static_cast<long>(Sci::SC_DOCUMENTOPTION_DEFAULT)));
  if (!loader) return false;
  auto job = std::make_shared<Job>();
  job->done = std::move(done);
  QObject* context = context_.get();
  DocumentLoader* self = this;
  job->thread = std::thread([self, job, loader, context, readJumps, text = std::move(text)] {
    const bool stored = loader->AddData(text.data(), static_cast<std::ptrdiff_t>(text.size())) == 0;
    if (stored && !job->cancelled) {
      if (readJumps) job->jumps = JumpEntries(text);
      job->document = loader->ConvertToDocument();
    } else {
      loader->Release();
    }
    // The loader owns the context, so it is alive whenever this report runs.
    QMetaObject::invokeMethod(context, [self, job] { self->Finished(job); }, Qt::QueuedConnection);
  });
  current_ = job;
  jobs_.push_back(job);
  return true;
}

void DocumentLoader::Cancel() {
  if (current_) current_->cancelled = true;
  current_.reset();
}

void DocumentLoader::Finished(const std::shared_ptr<Job>& job) {
  if (job->thread.joinable()) job->thread.join();
  jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
  if (job != current_) {  // cancelled: a cancelled job is never the current one
    Release(job->document);
    return;
  }
  current_.reset();
  job->done(job->document, std::move(job->jumps));
}

void DocumentLoader::Release(void* document) {
  if (document) editor_->SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0ul, document);
}

}  // namespace tavrix::ui
