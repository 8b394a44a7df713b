// The Windows side of platform.h, but for the console (windows_console.cpp):
// apqr.exe's paragraph of --help and the mark an installer looks for.
#include "platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "texts.h"

namespace apqr::platform {

std::string_view qtOptionsHelp() {
    return texts::kQtOptionsHelpWindows;
}

// Files of a running program cannot be replaced on Windows, so the installer
// looks for the mutex APQR_RUNNING_MUTEX (the build hands it the same name)
// and asks the user to close apqr first.
void markRunning() {
    // Never closed: Windows closes it when the process ends, however it ends.
    // Every running apqr holds one handle; the name is the same for all.
    CreateMutexW(nullptr, FALSE, L"" APQR_RUNNING_MUTEX);
}

}  // namespace apqr::platform
