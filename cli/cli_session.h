// One installer opened as the window opens it (script, details, listing), with the
// terminal's ports: what every command works on. The work folder goes at the end.
#pragma once
#include <memory>
#include <string>

#include "app/open_pipeline.h"
#include "cli/terminal_ports.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"

namespace tavrix::cli {

class CliSession {
 public:
  CliSession();
  ~CliSession();  // the window's clean-up at close: the work folder and the temporary files

  // The messages' language (a section of Languages.ini; empty: the settings' choice), the
  // work folder and the unpacker, as the window's start-up makes them; false after a message.
  bool Prepare(const std::string& uiLanguage);
  // The open pipeline with the processing of embedded files as chosen; false when the
  // script could not be fetched (a message on stderr said why) or a stop came.
  bool Open(const std::string& installer, bool embedded);
  // What the file list needs of the open, and no more: the listing step, the details and,
  // when they find encryption, the detection of encrypted files. The script is not
  // fetched. A file that is no installer goes the whole open's way, for its messages.
  bool OpenForListing(const std::string& installer, bool embedded);
  // What an extraction of every file, without renames, filters or dumps, needs of the
  // open: the details (encryption, the files' count for the progress). The unpacker's
  // own run writes the files; the script and the listing would only be read for the
  // options it does without. A file that is no installer goes the whole open's way.
  bool OpenForPlainExtraction(const std::string& installer);

  // Runs a command line through the open's runner.
  RunCommand Runner();
  // Between the event loop's turns: Ctrl+C becomes the job's stop flag.
  void PollStop();
  bool Stopped() const { return StopSignal::Raised(); }

  AppState state;
  DetailsWindowState details;  // from whichever open ran
  std::int64_t declaredFiles = 0;  // the details' count of files, when the open read it
  MainSettings settings;
  LanguageTexts texts;
  FileList list;
  TerminalLog log;
  StderrMessages messages{&log};
  TerminalProgress progress;
  NullPump pump;
  SystemClock clock;
  platform::PollEvents events;
  TypeIconIndex icons;
  RecentFiles recent;
  NullOpenWindow window;
  std::unique_ptr<UnpackerRunner> runner;
  std::unique_ptr<OpenPipeline> pipeline;

 private:
  OpenContext Context();

  StopSignal stopSignal_;
  std::unique_ptr<EventPort::Watch> stopWatch_;
  std::string tempFolder_;
};

}  // namespace tavrix::cli
