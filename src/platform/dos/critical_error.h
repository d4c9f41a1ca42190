// The DOS back end's own critical-error handler (critical_error_entry.S),
// which the page file hooks while it reads.
#pragma once

#include "platform/platform.h"

namespace cellview {

// The address of the handler, which fails the DOS call that met the error.
FarPointer critical_error_entry();

} // namespace cellview
