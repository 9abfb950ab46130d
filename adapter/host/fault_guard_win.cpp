// The Windows fault guard is an ordinary structured-exception frame at the
// bottom of the guarded piece: every frame above it (the plug-in's own
// handlers, C++ catch clauses, the system loader's handler around a library's
// initialisation) sees a fault first, and only a fault that all of them pass
// on reaches the guard. The guard then unwinds the frames above it in the
// system's way (their termination handlers run, locks they hold are
// released) and resumes after the piece.
//
// 64-bit code finds handlers through unwind tables: a small assembly frame
// carries the guard's handler in its table entry. 32-bit code chains
// registration records from fs:[0]: RunGuarded links one in for the piece.
#include "adapter/host/fault_guard.h"

#include <windows.h>

namespace ambrel {
namespace {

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

// A fault the guard takes: seen while the system searches for a handler
// (not while it unwinds), and raised by the processor.
bool TakesFault(const EXCEPTION_RECORD* record) {
    return IS_DISPATCHING(record->ExceptionFlags) && IsProcessorFault(record->ExceptionCode);
}

}  // namespace
}  // namespace ambrel

#ifdef _WIN64

extern "C" {
// ambrel_guarded_call(body, context): calls body(context) and answers 1; a
// fault taken by its handler unwinds to ambrel_guarded_fault, which answers 0.
int ambrel_guarded_call(void (*body)(void*), void* context);
extern char ambrel_guarded_fault[];
EXCEPTION_DISPOSITION ambrel_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                           DISPATCHER_CONTEXT* dispatch);
}

asm(R"(
    .text
    .p2align 4
    .def ambrel_guarded_call; .scl 3; .type 32; .endef
    .seh_proc ambrel_guarded_call
ambrel_guarded_call:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    .seh_handler ambrel_guard_handler, @except
    movq %rcx, %rax
    movq %rdx, %rcx
    callq *%rax
    movl $1, %eax
    jmp 1f
ambrel_guarded_fault:
    xorl %eax, %eax
1:
    nop
    addq $40, %rsp
    ret
    .seh_endproc
)");

extern "C" EXCEPTION_DISPOSITION ambrel_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                                      DISPATCHER_CONTEXT* dispatch) {
    if (!ambrel::TakesFault(record)) return ExceptionContinueSearch;
    // Does not return: the frames above the guard are unwound and the guard's
    // frame resumes at ambrel_guarded_fault.
    RtlUnwindEx(frame, ambrel_guarded_fault, record, nullptr, context, dispatch->HistoryTable);
    return ExceptionContinueSearch;
}

namespace ambrel {

bool RunGuarded(void (*body)(void*), void* context) { return ambrel_guarded_call(body, context) != 0; }

}  // namespace ambrel

#else  // 32-bit

namespace ambrel {
namespace {

// The system's registration record (previous, handler) followed by what the
// guard needs to resume: the buffer of __builtin_setjmp.
struct GuardRecord {
    GuardRecord* previous;
    void* handler;
    void* resume[5];
};

GuardRecord* ChainHead() {
    GuardRecord* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(GuardRecord* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

extern "C" EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
    if (!TakesFault(record)) return ExceptionContinueSearch;
    // Runs the unwind handlers of every record above the guard's and takes
    // them off the chain, then leaves the dispatcher for RunGuarded.
    RtlUnwind(frame, nullptr, record, nullptr);
    __builtin_longjmp(static_cast<GuardRecord*>(frame)->resume, 1);
}

}  // namespace

bool RunGuarded(void (*body)(void*), void* context) {
    GuardRecord guard;
    guard.handler = reinterpret_cast<void*>(&GuardHandler);
    guard.previous = ChainHead();
    volatile bool completed = false;
    if (__builtin_setjmp(guard.resume) == 0) {
        SetChainHead(&guard);
        body(context);
        completed = true;
    }
    SetChainHead(guard.previous);
    return completed;
}

}  // namespace ambrel

#endif
