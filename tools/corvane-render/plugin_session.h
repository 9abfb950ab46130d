// The loaded plug-in as the renderer drives it through hostkit: loading and
// starting it like a host, choosing a program and parameters by name or
// number, and listing what it offers.
#pragma once

#include <string>
#include <vector>

#include "hostkit/host.h"
#include "tools/corvane-render/options.h"

namespace render {

class PluginSession {
public:
    // Loads the module and checks that it is a stereo effect; false with error set otherwise.
    bool load(const std::string& path, std::string& error);
    // Sample rate and block size, then resume: the plug-in is ready to process.
    void start(int sampleRate, int blockSize);
    // Ends processing (suspend); effClose follows when the session is destroyed.
    void stop();

    int numPrograms() const;
    int numParameters() const;
    std::string programName(int program);
    std::string parameterName(int index);

    // A program by number or by name (case-insensitive); -1 with error set when there is none.
    int findProgram(const std::string& shape, std::string& error);
    void setProgram(int program);
    // Sets a parameter by name (case-insensitive) or index; false with error set when the
    // name is unknown or a switch is given a value other than 0 or 1.
    bool setParameter(const ParameterSetting& setting, std::string& error);

    // The effect name, the programs (the current one marked) and every parameter with its
    // display text, label and normalised value.
    std::string describe();

    hostkit::Host& host() { return host_; }

private:
    int findParameter(const std::string& shape) const;
    hostkit::Host host_;
    std::vector<std::string> parameterNames_;
};

}  // namespace render
