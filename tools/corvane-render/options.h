// Command-line options of corvane-render and their parsing. Parsing checks
// everything that can be checked without the plug-in or the files: numbers,
// ranges, the output format; program and parameter names are resolved later
// against the loaded plug-in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace render {

// One --param NAME=VALUE: a parameter name (or index) and a normalised value.
struct ParameterSetting {
    std::string name;
    float value = 0.0f;
};

struct RenderOptions {
    std::string input;                   // empty: render the built-in demo
    std::string output;                  // empty: the default output name
    std::optional<std::string> program;  // number or name
    std::vector<ParameterSetting> parameters;
    double tempo = 120.0;           // answered to the plug-in's time requests
    std::optional<int> sampleRate;  // the demo's rate (an input file brings its own)
    int blockSize = 512;
    double tailSeconds = 2.0;
    std::string pluginPath;  // empty: the plug-in built beside the tool
    std::string editorPng;   // non-empty: write a picture of the editor, no audio
    bool list = false;
    bool help = false;
};

// The sample rates the effect runs at (it treats others as 44100 Hz).
constexpr int kMinSampleRate = 5000;
constexpr int kMaxSampleRate = 200000;
constexpr int kDefaultSampleRate = 44100;
constexpr int kMaxBlockSize = 65536;
constexpr double kMaxTailSeconds = 3600.0;
constexpr double kMaxTempo = 1000.0;

struct ParseResult {
    RenderOptions options;
    std::string error;  // empty when the arguments are good
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

// The output file used when none is given: "corvane-demo.wav" for the demo,
// otherwise the input's name with "-corvane.wav" in place of its extension.
std::string defaultOutputPath(const std::string& input);

std::string usageText();

}  // namespace render
