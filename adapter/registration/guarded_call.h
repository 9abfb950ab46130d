// Runs a function so that a processor fault inside it (access violation,
// illegal instruction, division by zero, ...) ends the function instead of
// the process, as a structured exception handler around the call would.
#pragma once

namespace ambrel {

// True when `function` returned, false when a fault ended it. Whatever the
// function had not cleaned up by then is abandoned.
bool RunGuarded(void (*function)(void*), void* context);

}  // namespace ambrel
