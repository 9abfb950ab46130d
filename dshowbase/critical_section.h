// Re-entrant lock of the filter layer and its scoped holder.
#pragma once
#include <windows.h>

namespace dshowbase {

// A Win32 critical section: the owning thread may lock it again, which Run relies on when it calls
// Pause. Each Lock needs a matching Unlock.
class CritSec {
public:
    CritSec() { InitializeCriticalSection(&section_); }
    ~CritSec() { DeleteCriticalSection(&section_); }
    CritSec(const CritSec&) = delete;
    CritSec& operator=(const CritSec&) = delete;
    void Lock() { EnterCriticalSection(&section_); }
    void Unlock() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

// Holds the lock for the enclosing scope, so every early return in a locked method releases it.
class AutoLock {
public:
    explicit AutoLock(CritSec& lock) : lock_(lock) { lock.Lock(); }
    ~AutoLock() { lock_.Unlock(); }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    CritSec& lock_;
};

}  // namespace dshowbase
