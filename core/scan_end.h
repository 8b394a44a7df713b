#pragma once

#include <cstdint>

namespace apqr {

// How a scan in the window came to its end, for telling the user.
enum class ScanEnd : std::uint8_t {
    OnlyTrivial,  // the modulus it ended on has only trivial progressions
    Stopped,      // the stop button
    EndOfRange,   // the modulus scroll bar reached its top end
};

}  // namespace apqr
