// What every conformance check needs: reproducible noise, a verdict on a
// block of output (finite, not subnormal, bounded), a parent window for the
// editor and hosts that process in a loop on a thread of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "tests/support/corvane/corvane_fixture.h"
#ifndef _WIN32
#include "tests/support/x11/test_window.h"
#endif

namespace conformance {

// Largest magnitude Corvane may produce from input within ±1: the input gain
// (up to 4) applies twice with Power off, and the output gain (up to 4) takes
// the mix of a dry path at input gain and a level-limited tape.
constexpr float kOutputBound = 64.0f;

// Fills both channels with uniform noise in [-amplitude, amplitude].
void fillNoise(StereoBuffer& buffer, std::mt19937& random, float amplitude = 1.0f);

// Empty when every sample is finite, not subnormal and within kOutputBound;
// otherwise a description of the first sample that is not.
std::string checkOutput(const float* samples, int frames);
std::string checkOutput(const StereoBuffer& buffer);

// A window the editor may open in: a real top-level window, on Linux a
// mapped X11 window on the test program's own X server.
class ParentWindow {
public:
    ParentWindow();
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    void* handle() const { return handle_; }
    // Lets the windows of this thread handle their pending messages.
    static void pumpMessages();
#ifndef _WIN32
    x11test::TestWindow& x11() { return *x11_; }
#endif

private:
    void* handle_ = nullptr;
#ifndef _WIN32
    std::unique_ptr<x11test::TestWindow> x11_;
#endif
};

// Runs `block` on a thread of its own until stopped (or destroyed); counts
// the passes so the other side can wait until the thread really runs.
class LoopThread {
public:
    template <typename Block>
    explicit LoopThread(Block block)
        : thread_([this, block]() mutable {
              while (!stop_.load(std::memory_order_acquire)) {
                  block();
                  passes_.fetch_add(1, std::memory_order_release);
              }
          }) {}
    ~LoopThread() { stop(); }
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;

    void waitForPasses(long count) const {
        while (passes_.load(std::memory_order_acquire) < count) std::this_thread::yield();
    }
    long passes() const { return passes_.load(std::memory_order_acquire); }
    void stop() {
        stop_.store(true, std::memory_order_release);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> passes_{0};
    std::thread thread_;
};

}  // namespace conformance
