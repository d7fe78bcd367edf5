/*
 * Implements the frame that list and entry jobs run inside, and the check that the loaded
 * installer still exists. The constructor saves the previous BusyFlag, sets busy, clears Stop,
 * starts the elapsed timer and disables the list. The destructor reverses each of these, so a
 * frame opened inside another puts back the outer job's busy state.
 */
#include "app/entry_context.h"

#include "core/file_exists.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

EntryJobFrame::EntryJobFrame(OpenContext& context, const char* activityKey, bool gauge) : c_(context) {
  wasBusy_ = c_.state.BusyFlag;
  c_.state.BusyFlag = true;
  c_.state.StopFlag = false;
  start_ = c_.clock.NowMilliseconds();
  c_.window.StartElapsedTimer(start_);
  if (activityKey) Activity(activityKey);
  c_.progress.SetProgressPosition(0);
  if (gauge) c_.window.ShowProgressStrip(true);
  c_.window.EnableList(false);
}

EntryJobFrame::~EntryJobFrame() {
  c_.progress.StopElapsedTimer();
  c_.progress.SetProgressPosition(0);
  c_.window.ShowProgressStrip(false);
  // The taskbar goes back to state 0 whatever the job set, for example the 2 set by
  // ExtractForDrop.
  c_.window.SetTaskbarState(0);
  Activity("MainSbt6");
  c_.state.BusyFlag = wasBusy_;
  c_.window.EnableList(true);
  c_.window.FocusList();
  c_.progress.SetStatusText(StatusPanel::Elapsed, "");
  c_.state.StopFlag = false;
}

void EntryJobFrame::Activity(const char* key) {
  c_.progress.SetStatusText(StatusPanel::Activity, c_.texts.Get("MainSbt5") + " " + c_.texts.Get(key));
}

void EntryJobFrame::RestartFrom(std::int64_t start) {
  start_ = start;
  c_.window.StartElapsedTimer(start_);
}

bool InstallerStillThere(OpenContext& context) {
  const std::string& installer = context.state.LoadedInstaller;
  if (FileExists(installer)) return true;
  context.messages.MsgDlg(
      OkMessage(FillPattern(context.texts.Get(kFileDoesNotExist), {installer}), MsgKind::Error, context.texts));
  return false;
}

}  // namespace tavrix
