// How an installer learns that apqr is running: files of a running program
// cannot be replaced on Windows, so it asks the user to close apqr first.
#pragma once

namespace apqr::windows {

// Holds the mutex whose name the build writes to <build>/windows-mutex, for
// the installer to look for, until the process ends.
void markRunning();

}  // namespace apqr::windows
