// The editor as hosts drive it: opened and closed again and again (in a real
// child window on Windows, headless elsewhere), idled, and opened while
// another thread processes audio or sets parameters.
#include "tests/conformance/conformance_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace vst2;
using conformance::LoopThread;
using conformance::ParentWindow;

namespace {

class EditorConformance : public CorvaneFixture {
protected:
    void SetUp() override {
        CorvaneFixture::SetUp();
#ifdef _WIN32
        ASSERT_NE(window.handle(), nullptr);
#endif
        host.recordCalls = false;  // several threads call back
        resume(44100.0f);
    }

    // effEditOpen, a few idles, effEditClose; checks the child window.
    void openIdleClose(int idles = 3) {
        ERect* rect = nullptr;
        ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);
        expectChildWindows(1);
        for (int i = 0; i < idles; ++i) {
            host.dispatch(effEditIdle);
            ParentWindow::pumpMessages();
        }
        host.dispatch(effEditClose);
        ParentWindow::pumpMessages();
        expectChildWindows(0);
    }

    // On Windows the editor lives in a child window of the host's window;
    // elsewhere it is headless and there is nothing to count.
    void expectChildWindows(int count) {
#ifdef _WIN32
        int found = 0;
        for (HWND child = GetWindow(static_cast<HWND>(window.handle()), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            ++found;
        EXPECT_EQ(found, count);
#else
        (void)count;
#endif
    }

    ParentWindow window;
};

TEST_F(EditorConformance, OpenedAndClosedRepeatedly) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        openIdleClose();
        if (HasFatalFailure()) return;
        // Parameter changes and idles while closed reach no window.
        host.setParameter(round % 18, static_cast<float>(round % 2));
        host.dispatch(effEditIdle);
    }
    // A second open replaces the first; closing twice is harmless.
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);
    expectChildWindows(1);
    host.dispatch(effEditClose);
    host.dispatch(effEditClose);
    expectChildWindows(0);
}

TEST_F(EditorConformance, ClosingTheEffectWithTheEditorOpen) {
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);
    host.dispatch(effEditIdle);
    EXPECT_EQ(host.closeEffect(), 1);
    ParentWindow::pumpMessages();
    expectChildWindows(0);
}

TEST_F(EditorConformance, OpenedWhileAnotherThreadProcesses) {
    StereoBuffer buffer(64, 0.1f);
    LoopThread audio([&] { host.processReplacing(buffer.data(), buffer.data(), 64); });
    for (int round = 0; round < 20; ++round) {
        audio.waitForPasses(audio.passes() + 5);
        openIdleClose();
        if (HasFatalFailure()) return;
    }
    audio.stop();
    EXPECT_EQ(conformance::checkOutput(buffer), "");
}

TEST_F(EditorConformance, OpenedWhileAnotherThreadSetsParameters) {
    std::mt19937 random(3);
    LoopThread automation([&] {
        const int index = static_cast<int>(random() % 18);
        host.setParameter(index, index == 13 ? 0.0f : static_cast<float>(random() % 2));
    });
    for (int round = 0; round < 20; ++round) {
        automation.waitForPasses(automation.passes() + 20);
        openIdleClose(10);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
