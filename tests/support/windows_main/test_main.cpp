// The Windows test programs' main: GoogleTest's, and the process ends only
// once no thread of it is still starting (see started_threads.h).
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/windows_main/started_threads.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    for (DWORD thread : wintestmain::WaitForThreadsToStart(10000))
        std::fprintf(stderr, "test main: thread %lu was still starting at exit\n", static_cast<unsigned long>(thread));
    return result;
}
