/*
 * Supplies the shared conformance helpers: seeded noise for both channels, a per-sample verdict on
 * output, and a parent window for the editor built on Win32 or on an X11 test window. Tests fill a
 * buffer with fillNoise, pass it through the plug-in and hand it to checkOutput, which reports
 * only the first bad sample.
 */
#include "tests/conformance/conformance_support.h"

#include <cmath>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace conformance {

// The left channel is filled before the right from one generator, so a given seed and buffer
// length always give the same samples in the same channels.
void fillNoise(StereoBuffer& buffer, std::mt19937& random, float amplitude) {
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    for (float& s : buffer.left) s = noise(random);
    for (float& s : buffer.right) s = noise(random);
}

// Checks run in the order NaN, infinity, subnormal, bound, and the first failing sample ends the
// scan; zero is FP_ZERO and passes. A subnormal at index 3 yields for example "subnormal at sample
// 3 (1e-40)".
std::string checkOutput(const float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float s = samples[i];
        const char* fault = nullptr;
        if (std::isnan(s))
            fault = "NaN";
        else if (std::isinf(s))
            fault = "infinity";
        else if (std::fpclassify(s) == FP_SUBNORMAL)
            fault = "subnormal";
        else if (std::fabs(s) > kOutputBound)
            fault = "out of bounds";
        if (fault) {
            char text[96];
            std::snprintf(text, sizeof text, "%s at sample %d (%g)", fault, i, static_cast<double>(s));
            return text;
        }
    }
    return {};
}

// The right channel is checked only when the left is clean, and the prefix names the channel that
// failed.
std::string checkOutput(const StereoBuffer& buffer) {
    std::string left = checkOutput(buffer.left.data(), buffer.frames());
    if (!left.empty()) return "left: " + left;
    std::string right = checkOutput(buffer.right.data(), buffer.frames());
    return right.empty() ? right : "right: " + right;
}

#ifdef _WIN32

namespace {
constexpr const char* kWindowClass = "CorvaneConformanceHost";
}  // namespace

// DefWindowProcA gives the window default handling only. If creation fails, handle_ stays null,
// which handle() then returns.
ParentWindow::ParentWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    handle_ = CreateWindowExA(0, kWindowClass, "Corvane conformance host", WS_OVERLAPPEDWINDOW, 0, 0, 900, 140, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
}

ParentWindow::~ParentWindow() {
    if (handle_) DestroyWindow(static_cast<HWND>(handle_));
}

// Removes and dispatches every message already queued for this thread, then returns without
// waiting for new ones.
void ParentWindow::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

#else

// When the X11 window is not valid it is neither mapped nor used, and handle_ stays null.
ParentWindow::ParentWindow() : x11_(std::make_unique<x11test::TestWindow>(100, 100, 900, 140)) {
    if (!x11_->valid()) return;
    x11_->map();
    handle_ = x11_->handle();
}
ParentWindow::~ParentWindow() = default;
void ParentWindow::pumpMessages() {}  // the editor reads its window's events at idle

#endif

}  // namespace conformance
