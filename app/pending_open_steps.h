// Steps of the open that belong to parts of the program not built yet. They keep their
// place in the open's order, so that filling one in changes nothing around it; each goes
// from here to a file of its own when its part is built.
#pragma once
#include "app/open_context.h"
#include "script/script_state.h"

namespace tavrix::pending {

// Clears the flag that bundled installers were found.
inline void ForgetBundledInstallers() {}
// Detection of encrypted files (acts only when AutodetectEncFiles is on and the details
// found encryption).
inline void DetectEncryptedFiles(bool /*autodetect*/, const DetailsWindowState&) {}

}  // namespace tavrix::pending
