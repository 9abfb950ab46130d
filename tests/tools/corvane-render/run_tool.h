// Runs the built corvane-render as a separate process, as a user would.
#pragma once

#include <string>
#include <vector>

namespace render_test {

struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the tool with the arguments in the working directory dir; stdin is empty.
// With interruptAfterMs > 0 the tool gets SIGINT after that many milliseconds.
ToolRun runTool(const std::vector<std::string>& args, const std::string& dir, int interruptAfterMs = 0);

}  // namespace render_test
