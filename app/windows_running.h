// How an installer learns that apqr is running: files of a running program
// cannot be replaced on Windows, so it asks the user to close apqr first.
#pragma once

namespace apqr::windows {

// Holds the mutex APQR_RUNNING_MUTEX, which the installer looks for (the
// build hands it the same name), until the process ends.
void markRunning();

}  // namespace apqr::windows
