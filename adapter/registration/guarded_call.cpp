/*
 * Runs a function under a vectored exception handler. When one of a fixed set of processor faults
 * occurs on the calling thread during the call, the handler jumps back to RunGuarded's setjmp
 * point, which then reports false. A thread-local pointer to the active jump buffer links the
 * handler to the call, and other exceptions pass on to later handlers.
 */
#include "guarded_call.h"

#include <windows.h>

namespace ambrel {
namespace {

// The jump buffer of the guarded call running on this thread, if any.
thread_local void** activeGuard = nullptr;

bool IsFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
      return true;
    default:
      return false;
  }
}

LONG CALLBACK InterceptFault(EXCEPTION_POINTERS* info) {
  void** target = activeGuard;
  if (!target || !IsFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  // The pointer is cleared before jumping, so a later fault outside a guarded call is not sent to
  // a jump buffer that is no longer valid.
  activeGuard = nullptr;
  __builtin_longjmp(target, 1);
}

}  // namespace

bool RunGuarded(void (*function)(void*), void* context) {
  void* jumpBuffer[5];
  volatile bool returned = false;
  PVOID handler = AddVectoredExceptionHandler(1, InterceptFault);
#if defined(__i386__)
  // Frame-based handlers registered below this frame die with the jump.
  void* handlerChain;
  asm volatile("movl %%fs:0, %0" : "=r"(handlerChain));
#endif
  if (__builtin_setjmp(jumpBuffer) == 0) {
    activeGuard = jumpBuffer;
    function(context);
    returned = true;
  }
  activeGuard = nullptr;
#if defined(__i386__)
  asm volatile("movl %0, %%fs:0" : : "r"(handlerChain) : "memory");
#endif
  RemoveVectoredExceptionHandler(handler);
  return returned;
}

}  // namespace ambrel
