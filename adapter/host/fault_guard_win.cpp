#include <windows.h>

#include <mutex>

#include "adapter/host/fault_guard.h"

namespace ambrel {
namespace {

using JumpBuffer = void* [5];  // the buffer of __builtin_setjmp

thread_local JumpBuffer* activeGuard = nullptr;

[[noreturn]] void ReturnToGuard() { __builtin_longjmp(*activeGuard, 1); }

bool IsProcessorFault(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
        case EXCEPTION_IN_PAGE_ERROR:
            return true;
        default:
            return false;
    }
}

// The dispatcher resumes the faulting thread in ReturnToGuard on a stack
// below the faulting frame, which then jumps back into RunGuarded: the
// exception dispatch itself completes normally.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    if (!activeGuard || !IsProcessorFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* context = info->ContextRecord;
#ifdef _WIN64
    context->Rsp = ((context->Rsp - 512) & ~DWORD64{15}) - 8;
    context->Rip = reinterpret_cast<DWORD64>(&ReturnToGuard);
#else
    context->Esp = ((context->Esp - 512) & ~DWORD{15}) - 4;
    context->Eip = reinterpret_cast<DWORD>(&ReturnToGuard);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool RunGuarded(void (*body)(void*), void* context) {
    static std::once_flag installed;
    std::call_once(installed, [] { AddVectoredExceptionHandler(1, OnException); });
    JumpBuffer here;
    JumpBuffer* outer = activeGuard;
#ifndef _WIN64
    // 32-bit code chains its exception handler frames on the stack; the
    // frames of the abandoned calls must leave the chain.
    void* handlerChain;
    asm volatile("movl %%fs:0, %0" : "=r"(handlerChain));
#endif
    activeGuard = &here;
    volatile bool completed = false;
    if (__builtin_setjmp(here) == 0) {
        body(context);
        completed = true;
    }
#ifndef _WIN64
    asm volatile("movl %0, %%fs:0" : : "r"(handlerChain) : "memory");
#endif
    activeGuard = outer;
    return completed;
}

}  // namespace ambrel
