// The editor as hosts drive it: opened and closed again and again in a real
// child window (Win32, or X11 on the test's own X server), idled, and opened
// while another thread processes audio or sets parameters.
#include "tests/conformance/conformance_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fstream>

#include "tests/support/x11/xvfb.h"
#endif

using namespace vst2;
using conformance::LoopThread;
using conformance::ParentWindow;

namespace {

// Each test gets a parent window that must exist, and an effect resumed at 44100 Hz, before any
// editor call is made.
class EditorConformance : public CorvaneFixture {
protected:
    void SetUp() override {
        CorvaneFixture::SetUp();
        ASSERT_NE(window_.handle(), nullptr);
        host_.recordCalls = false;  // several threads call back
        resume(44100.0f);
    }

    // effEditOpen, a few idles, effEditClose; checks the child window.
    void openIdleClose(int idles = 3) {
        ERect* rect = nullptr;
        // effEditGetRect writes a pointer into rect; the cycle stops unless it answers 1 and the
        // pointer is set.
        ASSERT_EQ(host_.dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        // Open must answer 1 and leave exactly one child window under the parent.
        ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
        expectChildWindows(1);
        for (int i = 0; i < idles; ++i) {
            host_.dispatch(effEditIdle);
            // Pumping after every idle lets the window system handle what the editor posted before
            // the next idle.
            ParentWindow::pumpMessages();
        }
        host_.dispatch(effEditClose);
        // Pumping after close lets the child's destruction be handled before the children are
        // counted.
        ParentWindow::pumpMessages();
        expectChildWindows(0);
    }

    // The editor lives in a child window of the host's window.
    void expectChildWindows(int count) {
#ifdef _WIN32
        int found = 0;
        // Only direct children are counted: GW_CHILD gives the first child and GW_HWNDNEXT walks
        // its siblings, so grandchildren are not counted.
        for (HWND child = GetWindow(static_cast<HWND>(window_.handle()), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            ++found;
        EXPECT_EQ(found, count);
#else
        // On X11 the parent's child list reported by the test server is compared instead.
        EXPECT_EQ(window_.x11().children().size(), std::size_t(count));
#endif
    }

    ParentWindow window_;
};

TEST_F(EditorConformance, OpenedAndClosedRepeatedly) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        openIdleClose();
        if (HasFatalFailure()) return;
        // Parameter changes and idles while closed reach no window.
        host_.setParameter(round % 18, static_cast<float>(round % 2));
        host_.dispatch(effEditIdle);
    }
    // A second open replaces the first; closing twice is harmless.
    ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
    // The parent still has one child after this second open, so the editor's earlier window must
    // not be left beside the new one.
    ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
    expectChildWindows(1);
    host_.dispatch(effEditClose);
    host_.dispatch(effEditClose);
    expectChildWindows(0);
}

TEST_F(EditorConformance, ClosingTheEffectWithTheEditorOpen) {
    ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
    host_.dispatch(effEditIdle);
    // Closing the effect itself, without effEditClose, must answer 1 and remove the child window
    // once messages are pumped.
    EXPECT_EQ(host_.closeEffect(), 1);
    ParentWindow::pumpMessages();
    expectChildWindows(0);
}

TEST_F(EditorConformance, OpenedWhileAnotherThreadProcesses) {
    StereoBuffer buffer(64, 0.1f);
    LoopThread audio([&] { host_.processReplacing(buffer.data(), buffer.data(), 64); });
    for (int round = 0; round < 20; ++round) {
        // Each round waits for five more audio passes, so every open, idle and close overlaps with
        // running processing.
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
        // The fixed seed makes the automation sequence repeatable. Index 13 is only ever set to 0,
        // and the other indices get 0 or 1.
        const int index = static_cast<int>(random() % 18);
        host_.setParameter(index, index == 13 ? 0.0f : static_cast<float>(random() % 2));
    });
    for (int round = 0; round < 20; ++round) {
        automation.waitForPasses(automation.passes() + 20);
        openIdleClose(10);
        if (HasFatalFailure()) return;
    }
}

#ifndef _WIN32

// What a process holds: open files, threads and attached shared memory.
struct ProcessResources {
    int files = 0;
    int threads = 0;
    int sharedSegments = 0;
    bool operator==(const ProcessResources&) const = default;
};

int entries(const char* folder) {
    int n = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
        closedir(dir);
    }
    // The directory stream opened on /proc/self/fd holds a descriptor of its own, which appears in
    // the listing and is subtracted.
    return n - (std::string(folder) == "/proc/self/fd" ? 1 : 0);  // the listing's own descriptor
}

ProcessResources processResources() {
    ProcessResources r;
    r.files = entries("/proc/self/fd");
    r.threads = entries("/proc/self/task");
    std::ifstream maps("/proc/self/maps");
    // A line counts when it contains "/SYSV", which is how System V shared memory attachments
    // appear in the maps file.
    for (std::string line; std::getline(maps, line);) r.sharedSegments += line.find("/SYSV") != std::string::npos;
    return r;
}

std::ostream& operator<<(std::ostream& out, const ProcessResources& r) {
    return out << r.files << " files, " << r.threads << " threads, " << r.sharedSegments << " shared segments";
}

TEST_F(EditorConformance, OpenAndCloseLeaveNothingBehindWhileAnotherThreadProcesses) {
    StereoBuffer buffer(64, 0.1f);
    LoopThread audio([&] { host_.processReplacing(buffer.data(), buffer.data(), 64); });
    audio.waitForPasses(1);
    openIdleClose();  // the first open may set up what the process keeps (Xlib's tables)
    // The baseline is taken after the first cycle, so one-time setup is not counted as a leak.
    const ProcessResources before = processResources();
    // Leaks are checked on the X server as well, through its resource and client counts.
    const long serverResources = window_.x11().serverResources();
    const int clients = window_.x11().serverClients();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        audio.waitForPasses(audio.passes() + 2);
        openIdleClose(2);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(processResources(), before);
    EXPECT_EQ(window_.x11().serverResources(), serverResources);
    EXPECT_EQ(window_.x11().serverClients(), clients);
    // The audio thread is stopped only after the comparison, so it is counted in both thread
    // snapshots.
    audio.stop();
    EXPECT_EQ(conformance::checkOutput(buffer), "");
}

TEST_F(EditorConformance, WithoutADisplayOpenAnswersZeroAndTheEffectGoesOn) {
    {
        // While noDisplay is in scope, open must answer 0, and idle, close and processing must
        // still behave.
        x11test::WithoutDisplay noDisplay;
        EXPECT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 0);
        host_.dispatch(effEditIdle);
        host_.dispatch(effEditClose);
        expectChildWindows(0);
        StereoBuffer buffer(256, 0.1f);
        host_.processReplacing(buffer.data(), buffer.data(), 256);
        EXPECT_EQ(conformance::checkOutput(buffer), "");
    }
    // With the display back the editor opens.
    EXPECT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
    expectChildWindows(1);
    host_.dispatch(effEditClose);
}

TEST_F(EditorConformance, AParentThatIsNoWindowIsRefused) {
    // A handle value that names no window must be refused with 0, and a normal open, idle and
    // close cycle must still work afterwards.
    EXPECT_EQ(host_.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t(0x7fffffff))), 0);
    host_.dispatch(effEditIdle);
    openIdleClose();
}

#endif

}  // namespace
