/*
 * Loads a VST 2 module through a hostkit::Host, keeps it only if it is a stereo effect, and lets
 * the renderer start and suspend it, pick a program and set parameters by digits or by name, and
 * list what it offers. load() must succeed before any other call, because every count and name
 * comes from the loaded effect record. Parameter names are fetched once at load and read from that
 * cache by findParameter, parameterName and describe. Program names are asked of the plug-in on
 * each call.
 */
#include "tools/corvane-render/plugin_session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <strings.h>

namespace render {
namespace {

// A whole number in [0, count) written as digits only, or -1.
int parseIndex(const std::string& text, int count) {
    // from_chars accepts no sign or leading space and reports an error for digits too large for
    // int, so "+3" and "99999999999" give -1 rather than a wrapped value; "07" with count 8 gives
    // 7, while "8" gives -1.
    int value = -1;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value >= count) return -1;
    return value;
}

// Only ASCII digits count, so a leading sign or space makes the text a name; the unsigned char
// parameter keeps isdigit defined for bytes above 127.
bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

bool PluginSession::load(const std::string& path, std::string& error) {
    host_.recordTimeRequests = false;
    // A bare file name would make the loader search the library path instead of the folder.
    const std::string loadPath = path.find('/') == std::string::npos ? "./" + path : path;
    if (!host_.load(loadPath)) {
        error = "cannot load the plug-in: " + host_.error();
        return false;
    }
    const vst2::AEffect* effect = host_.effect();
    // Anything other than exactly two inputs and two outputs is closed again, so a failed load
    // leaves no open effect behind.
    if (effect->numInputs != 2 || effect->numOutputs != 2) {
        error = path + " is not a stereo effect (it has " + std::to_string(effect->numInputs) + " inputs and " +
                std::to_string(effect->numOutputs) + " outputs)";
        host_.close();
        return false;
    }
    // Cleared so that a second load does not append to the names of the previous module; position
    // i holds the name of parameter i.
    parameterNames_.clear();
    for (int i = 0; i < numParameters(); ++i) parameterNames_.push_back(host_.text(vst2::effGetParamName, i));
    return true;
}

void PluginSession::start(int sampleRate, int blockSize) { host_.start(static_cast<float>(sampleRate), blockSize); }

void PluginSession::stop() { host_.dispatch(vst2::effMainsChanged, 0, 0); }

int PluginSession::numPrograms() const { return host_.effect()->numPrograms; }

int PluginSession::numParameters() const { return host_.effect()->numParams; }

std::string PluginSession::programName(int program) { return host_.text(vst2::effGetProgramNameIndexed, program); }

// at() throws std::out_of_range for an index outside the cached names instead of reading past
// them.
std::string PluginSession::parameterName(int index) { return parameterNames_.at(static_cast<std::size_t>(index)); }

int PluginSession::findProgram(const std::string& shape, std::string& error) {
    // Digit-only text is never compared with names, so a program literally named "3" can only be
    // reached as index 3.
    if (isNumber(shape)) {
        const int program = parseIndex(shape, numPrograms());
        if (program < 0)
            error = "there is no program " + shape + " (programs are 0 to " + std::to_string(numPrograms() - 1) + ")";
        return program;
    }
    // The first case-insensitive match wins when two programs share a name.
    for (int p = 0; p < numPrograms(); ++p)
        if (strcasecmp(programName(p).c_str(), shape.c_str()) == 0) return p;
    error = "unknown program \"" + shape + "\" (--list shows the programs)";
    return -1;
}

void PluginSession::setProgram(int program) { host_.dispatch(vst2::effSetProgram, 0, program); }

int PluginSession::findParameter(const std::string& shape) const {
    // Out-of-range digits give -1 without trying the names; setParameter turns -1 into the error
    // text.
    if (isNumber(shape)) return parseIndex(shape, numParameters());
    for (std::size_t i = 0; i < parameterNames_.size(); ++i)
        if (strcasecmp(parameterNames_[i].c_str(), shape.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

bool PluginSession::setParameter(const ParameterSetting& setting, std::string& error) {
    const int index = findParameter(setting.name);
    if (index < 0) {
        error = "unknown parameter \"" + setting.name + "\" (--list shows the parameters)";
        return false;
    }
    // Zeroed first, so a plug-in that does not fill the properties leaves the flags clear. It
    // counts as a switch only when the call returns non-zero and the switch flag is set; otherwise
    // any value is passed through.
    vst2::VstParameterProperties properties{};
    const bool isSwitch = host_.dispatch(vst2::effGetParameterProperties, index, 0, &properties) != 0 &&
                          (properties.flags & vst2::kVstParameterIsSwitch) != 0;
    // The comparison is exact: 0.5 or 0.999 is rejected for a switch.
    if (isSwitch && setting.value != 0.0f && setting.value != 1.0f) {
        error = parameterName(index) + " is a switch: give 0 (off) or 1 (on)";
        return false;
    }
    host_.setParameter(index, setting.value);
    return true;
}

std::string PluginSession::describe() {
    std::string text = host_.text(vst2::effGetEffectName) + ": " + std::to_string(numPrograms()) + " programs, " +
                       std::to_string(numParameters()) + " parameters\n\nPrograms:\n";
    // Read once before the loop and compared with each index to mark the current program.
    const auto current = static_cast<int>(host_.dispatch(vst2::effGetProgram));
    // snprintf cuts any longer line to 255 characters plus the terminator.
    char line[256];
    for (int p = 0; p < numPrograms(); ++p) {
        std::snprintf(line, sizeof line, "  %2d  %s%s\n", p, programName(p).c_str(), p == current ? "  (current)" : "");
        text += line;
    }
    text += "\nParameters (index, name, display, label, normalised value):\n";
    for (int i = 0; i < numParameters(); ++i) {
        // The fields are padded to fixed widths so the columns line up; a longer name or display
        // text pushes the rest of its line to the right.
        std::snprintf(line, sizeof line, "  %2d  %-10s %-16s %-4s %.6f\n", i, parameterName(i).c_str(),
                      host_.text(vst2::effGetParamDisplay, i).c_str(), host_.text(vst2::effGetParamLabel, i).c_str(),
                      static_cast<double>(host_.getParameter(i)));
        text += line;
    }
    return text;
}

}  // namespace render
