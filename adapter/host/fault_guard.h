// Runs a piece of host code that calls into a plug-in so that a processor
// fault inside it (access violation, illegal instruction, division by zero)
// ends the piece where it happened instead of the process. The piece must not
// rely on destructors of its own locals running: they are skipped on a fault.
#pragma once

namespace ambrel {

// True when `body` returned normally, false when a fault ended it.
bool RunGuarded(void (*body)(void* context), void* context);

}  // namespace ambrel
