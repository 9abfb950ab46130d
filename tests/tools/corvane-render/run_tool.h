// Runs the built corvane-render as a separate process, as a user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace render_test {

struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the tool with the arguments in the working directory dir; stdin is empty.
// When interruptWhen is given, the tool gets SIGINT as soon as it returns true.
ToolRun runTool(const std::vector<std::string>& args, const std::string& dir,
                const std::function<bool()>& interruptWhen = {});

}  // namespace render_test
