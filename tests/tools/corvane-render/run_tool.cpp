/*
 * Starts the built render tool as a child process with posix_spawn, with its stdin on /dev/null
 * and its stdout and stderr written to two files in the run directory. It then waits for the
 * child, and can interrupt it with SIGINT once a caller predicate turns true. After the child
 * ends, its status becomes a shell-style exit code, and both files are read back into a ToolRun
 * and deleted.
 */
#include "tests/tools/corvane-render/run_tool.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <sys/wait.h>

#include "render_tool_path.h"

namespace render_test {
namespace {

// A file that cannot be opened yields an empty string.
std::string slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args, const std::string& dir,
                const std::function<bool()>& interruptWhen) {
    const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This is added after the opens, so the output paths resolve from the caller's directory, the
    // same place slurp later reads them from.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    std::vector<std::string> command{CORVANE_RENDER_TOOL};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On spawn failure the run keeps exitCode -1 and empty output text.
    if (spawned != 0) return run;
    int status = 0;
    if (interruptWhen) {
        // Polls every 5 ms until waitpid no longer reports the child as still running.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (interruptWhen()) {
                kill(pid, SIGINT);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    // Death by signal maps to 128 plus the signal number, so an interrupted run reports 130 for
    // SIGINT.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace render_test
