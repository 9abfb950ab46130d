// Re-entrant lock of the filter layer and its scoped holder.
#pragma once
#include <windows.h>

namespace dshowbase {

class CritSec {
public:
    CritSec() { InitializeCriticalSection(&section); }
    ~CritSec() { DeleteCriticalSection(&section); }
    CritSec(const CritSec&) = delete;
    CritSec& operator=(const CritSec&) = delete;
    void Lock() { EnterCriticalSection(&section); }
    void Unlock() { LeaveCriticalSection(&section); }

private:
    CRITICAL_SECTION section;
};

class AutoLock {
public:
    explicit AutoLock(CritSec& lock) : lock(lock) { lock.Lock(); }
    ~AutoLock() { lock.Unlock(); }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    CritSec& lock;
};

}  // namespace dshowbase
