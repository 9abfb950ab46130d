/*
 * Starts an Xvfb child process at most once per shared-memory setting and publishes its display
 * name. The child learns its display number through -displayfd, writing it into a pipe that the
 * parent reads up to a newline. Each server is a function-local static, so it starts on the first
 * ownDisplay call and is terminated and reaped when the program's statics are destroyed.
 * WithoutDisplay saves and unsets DISPLAY for a scope.
 */
#include "tests/support/x11/xvfb.h"

#include <cstdlib>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace x11test {

namespace {

class Xvfb {
public:
    explicit Xvfb(bool sharedMemory) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The server gets SIGTERM when the test process dies, even without the destructor
            // running.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            // -noreset: the server stays up between tests, when no client is left.
            const char* withoutSharedMemory[] = {"-extension", "MIT-SHM"};
            // When sharedMemory is true the null in the list ends the arguments there, so
            // "-extension MIT-SHM" is left out; otherwise it is passed and Xvfb disables MIT-SHM.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", sharedMemory ? nullptr : withoutSharedMemory[0], withoutSharedMemory[1],
                   static_cast<char*>(nullptr));
            // Only reached when exec fails; the exit closes the write end, so the parent's read
            // sees end of file and the name stays empty.
            _exit(127);
        }
        // The parent's own copy of the write end must be closed, or read would never see end of
        // file if the server died.
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Each value of the flag instantiates its own static, which is how two separate servers can exist
// side by side.
template <bool sharedMemory>
const Xvfb& startedOnce() {
    static Xvfb server(sharedMemory);
    return server;
}

}  // namespace

std::string ownDisplay(bool sharedMemory) {
    const Xvfb& server = sharedMemory ? startedOnce<true>() : startedOnce<false>();
    if (server.name().empty()) {
        ADD_FAILURE() << "Xvfb did not start (is the xvfb package installed?)";
        return {};
    }
    // DISPLAY is overwritten on every call, so it names whichever server was asked for last.
    setenv("DISPLAY", server.name().c_str(), 1);
    return server.name();
}

WithoutDisplay::WithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    had_ = display != nullptr;
    if (had_) saved_ = display;
    unsetenv("DISPLAY");
}

WithoutDisplay::~WithoutDisplay() {
    // DISPLAY is restored only when it was set before; otherwise whatever was set during the scope
    // stays.
    if (had_) setenv("DISPLAY", saved_.c_str(), 1);
}

}  // namespace x11test
