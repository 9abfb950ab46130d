#include "tests/support/windows_main/started_threads.h"

#include <set>
#include <tlhelp32.h>

namespace wintestmain {
namespace {

SRWLOCK startedLock = SRWLOCK_INIT;

// Never destroyed: threads still end while the process's destructors run.
std::set<DWORD>& Started() {
    static auto* started = new std::set<DWORD>;
    return *started;
}

// A TLS callback of the program: the loader calls it on every new thread once
// that thread is set up, just before its start routine (and when it ends).
// The main thread gets no DLL_THREAD_ATTACH; it is the caller of the queries.
void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH) return;
    AcquireSRWLockExclusive(&startedLock);
    if (reason == DLL_THREAD_ATTACH)
        Started().insert(GetCurrentThreadId());
    else
        Started().erase(GetCurrentThreadId());
    ReleaseSRWLockExclusive(&startedLock);
}

// The C runtime's TLS directory calls every callback placed between its
// .CRT$XLA and .CRT$XLZ markers.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK wintestmainThreadCallback =
    OnThreadEvent;

}  // namespace

std::vector<DWORD> ThreadsStillStarting() {
    std::vector<DWORD> starting;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return starting;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    AcquireSRWLockShared(&startedLock);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId() &&
            Started().count(entry.th32ThreadID) == 0)
            starting.push_back(entry.th32ThreadID);
    }
    ReleaseSRWLockShared(&startedLock);
    CloseHandle(snapshot);
    return starting;
}

std::vector<DWORD> WaitForThreadsToStart(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    std::vector<DWORD> starting = ThreadsStillStarting();
    while (!starting.empty() && GetTickCount64() < deadline) {
        Sleep(1);
        starting = ThreadsStillStarting();
    }
    return starting;
}

}  // namespace wintestmain
