// The exit guard of the Windows test main: a new thread counts as starting
// until the loader has set it up to run its own code; the caller never counts.
#include "tests/support/windows_main/started_threads.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

DWORD WINAPI WaitForFinish(void* finish) {
    WaitForSingleObject(static_cast<HANDLE>(finish), INFINITE);
    return 0;
}

bool Contains(const std::vector<DWORD>& threads, DWORD thread) {
    return std::find(threads.begin(), threads.end(), thread) != threads.end();
}

TEST(StartedThreads, ASuspendedNewThreadIsStartingUntilItRunsItsOwnCode) {
    HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &WaitForFinish, finish, CREATE_SUSPENDED, &id);
    ASSERT_NE(nullptr, thread);

    EXPECT_TRUE(Contains(wintestmain::ThreadsStillStarting(), id));
    const ULONGLONG before = GetTickCount64();
    EXPECT_TRUE(Contains(wintestmain::WaitForThreadsToStart(50), id)) << "a thread that cannot start is reported";
    EXPECT_GE(GetTickCount64() - before, 40u);

    ResumeThread(thread);
    EXPECT_TRUE(wintestmain::WaitForThreadsToStart(10000).empty()) << "neither it nor the main thread is left";

    SetEvent(finish);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_FALSE(Contains(wintestmain::ThreadsStillStarting(), id)) << "an ended thread is gone";
    CloseHandle(thread);
    CloseHandle(finish);
}

}  // namespace
