/*
 * Implements RunGuarded with sigsetjmp and a handler for four fault signals. Only the outermost
 * guard on a thread installs OnFault and restores the previous actions afterwards. Nested guards
 * only swap their jump buffer into activeGuard, so a fault jumps back to the innermost guard
 * running on the faulting thread.
 */
#include "adapter/host/fault_guard.h"

#include <csetjmp>
#include <csignal>

namespace ambrel {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kSignalCount = sizeof(kFaultSignals) / sizeof(kFaultSignals[0]);

// Each thread has its own innermost guard; the saved previous actions are shared by the whole
// process.
thread_local sigjmp_buf* activeGuard = nullptr;
struct sigaction previousActions[kSignalCount];

void OnFault(int signal) {
    if (activeGuard) siglongjmp(*activeGuard, 1);
    // A fault on a thread that is not guarded: hand it back to whoever
    // handled it before; returning re-runs the faulting instruction.
    for (int i = 0; i < kSignalCount; ++i)
        if (kFaultSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
}

}  // namespace

bool RunGuarded(void (*body)(void*), void* context) {
    sigjmp_buf here;
    sigjmp_buf* outer = activeGuard;
    const bool outermost = outer == nullptr;
    if (outermost) {
        struct sigaction action {};
        action.sa_handler = OnFault;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &action, &previousActions[i]);
    }
    // volatile keeps its value reliable after siglongjmp returns to sigsetjmp.
    volatile bool completed = false;
    // A nonzero savemask restores the signal mask on the jump, so the fault signal, blocked while
    // OnFault runs, is unblocked again.
    if (sigsetjmp(here, 1) == 0) {
        activeGuard = &here;
        body(context);
        completed = true;
    }
    // Restored on both the normal and the fault path, so an enclosing guard catches faults again.
    activeGuard = outer;
    if (outermost)
        for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &previousActions[i], nullptr);
    return completed;
}

}  // namespace ambrel
