// The mark of a running apqr.exe.
#include "windows_running.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace apqr::windows {

void markRunning() {
    // Never closed: Windows closes it when the process ends, however it ends.
    // Every running apqr holds one handle; the name is the same for all.
    CreateMutexW(nullptr, FALSE, L"" APQR_RUNNING_MUTEX);
}

}  // namespace apqr::windows
