// No lock in the audio path: the shipped module, loaded like any host loads
// it, processes at every rate and block size (with MIDI, parameter changes
// and the editor open, as the audio thread sees them) while every
// pthread_mutex and rwlock acquisition in the process is counted. Linux only:
// the program's own definitions take the place of the C library's.
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>

#include "tests/conformance/conformance_support.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> acquisitions{0};

// Counts a call while counting is on, then calls the next definition.
template <typename Function, typename... Arguments>
int counted(std::atomic<Function>& next, const char* name, Arguments... arguments) {
    Function f = next.load(std::memory_order_relaxed);
    if (!f) {
        f = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        next.store(f, std::memory_order_relaxed);
    }
    if (counting.load(std::memory_order_relaxed)) acquisitions.fetch_add(1, std::memory_order_relaxed);
    return f(arguments...);
}

using MutexCall = int (*)(pthread_mutex_t*);
using RwlockCall = int (*)(pthread_rwlock_t*);
std::atomic<MutexCall> nextLock{nullptr}, nextTryLock{nullptr};
std::atomic<RwlockCall> nextReadLock{nullptr}, nextWriteLock{nullptr};

}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* m) { return counted(nextLock, "pthread_mutex_lock", m); }
extern "C" int pthread_mutex_trylock(pthread_mutex_t* m) { return counted(nextTryLock, "pthread_mutex_trylock", m); }
extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t* l) { return counted(nextReadLock, "pthread_rwlock_rdlock", l); }
extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t* l) { return counted(nextWriteLock, "pthread_rwlock_wrlock", l); }

namespace {

TEST(AudioPathLocksTest, TheCounterSeesAMutex) {
    std::mutex mutex;
    counting = true;
    mutex.lock();
    mutex.unlock();
    counting = false;
    EXPECT_GE(acquisitions.exchange(0), 1);
}

TEST(AudioPathLocksTest, NoLockAtAnyRateAndBlockSize) {
    conformance::ParentWindow window;
    for (float rate : {22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f}) {
        for (int block : {1, 32, 64, 512, 1024, 4096}) {
            hostkit::Host host;
            ASSERT_TRUE(host.load(corvaneModulePath()));
            host.recordCalls = false;
            host.tempo = 100.0;
            host.start(rate, block);
            host.dispatch(vst2::effEditOpen, 0, 0, window.handle());
            vst2::VstMidiEvent cc{};
            cc.type = vst2::kVstMidiType;
            cc.midiData[0] = static_cast<char>(0xB0);
            vst2::VstEvents list{};
            list.numEvents = 1;
            list.events[0] = reinterpret_cast<vst2::VstEvent*>(&cc);
            StereoBuffer buffer(block * 2, 0.25f);
            const int blocks = std::max(4, static_cast<int>(rate) / 20 / block);
            counting = true;
            for (int b = 0; b < blocks; ++b) {
                cc.midiData[1] = static_cast<char>(102 + b % 17);
                cc.midiData[2] = static_cast<char>(b % 2 ? 127 : 0);
                host.dispatch(vst2::effProcessEvents, 0, 0, &list);
                host.tempo = 100.0 + b % 3;  // moves the clock delay in clock mode
                host.processReplacing(buffer.data(), buffer.data(), b + 1 == blocks ? block * 2 : block);
            }
            counting = false;
            EXPECT_EQ(acquisitions.exchange(0), 0) << rate << " Hz, block " << block;
            host.dispatch(vst2::effEditClose);
        }
    }
}

}  // namespace
