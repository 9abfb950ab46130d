// Which threads of the process have finished starting, for a main that must
// not end the process while one is still starting: under 32-bit wine a thread
// that is still in its start-up when the process exits can crash the exit
// (SIGSEGV after every test passed). GoogleTest starts such a thread itself on
// Windows: the first SCOPED_TRACE or reported result on a thread starts a
// watcher thread for it, often moments before a short test program ends.
#pragma once
#include <windows.h>

#include <vector>

namespace wintestmain {

// Threads of this process, other than the caller, that have not reached their
// own code yet (or are already ending). Any thread may call it.
std::vector<DWORD> ThreadsStillStarting();

// Waits until ThreadsStillStarting() is empty or `timeoutMs` has passed;
// returns the threads still starting then (empty when all have started).
std::vector<DWORD> WaitForThreadsToStart(DWORD timeoutMs);

}  // namespace wintestmain
