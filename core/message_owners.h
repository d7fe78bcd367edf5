// The windows a message may name as its owner (MessageRequest::owner in core/ports.h): the
// message shows over that window. They are the windows' object names, which the language
// files and the settings use as well.
#pragma once

namespace tavrix {

inline constexpr const char* kMainWindowName = "TForm1";
inline constexpr const char* kExtractDialogName = "TForm4";

}  // namespace tavrix
