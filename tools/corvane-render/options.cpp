/*
 * Parses the command line into RenderOptions through a table of option specs. Each spec has a long
 * name, an optional short name, and either a value handler or a flag setter. A value handler
 * checks the text, stores it, and returns an empty string on success or a message on failure.
 * parseOptions walks the arguments and takes each value after = for long options or from the next
 * argument. It collects one positional input, stops at the first error, and then checks rules that
 * involve more than one option.
 */
#include "tools/corvane-render/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tools/corvane-render/audio_file.h"

namespace render {
namespace {

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12abc", " 12" and "+5" are rejected, and empty text is
    // rejected explicitly.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string notANumber(const std::string& option, const std::string& text, const char* kind) {
    return option + ": \"" + text + "\" is not " + kind;
}

std::string parseTempo(RenderOptions& o, const std::string& option, const std::string& text) {
    auto value = parseNumber<double>(text);
    if (!value) return notANumber(option, text, "a number");
    // Zero and negative tempos fail, and any positive value up to kMaxTempo is stored.
    if (*value <= 0.0 || *value > kMaxTempo) return option + " must be above 0 and at most 1000 BPM";
    o.tempo = *value;
    return {};
}

std::string parseRate(RenderOptions& o, const std::string& option, const std::string& text) {
    auto value = parseNumber<int>(text);
    if (!value) return notANumber(option, text, "a whole number of Hz");
    if (*value < kMinSampleRate || *value > kMaxSampleRate)
        return option + " must be from " + std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) +
               " Hz";
    o.sampleRate = *value;
    return {};
}

std::string parseBlock(RenderOptions& o, const std::string& option, const std::string& text) {
    auto value = parseNumber<int>(text);
    if (!value) return notANumber(option, text, "a whole number of frames");
    if (*value < 1 || *value > kMaxBlockSize)
        return option + " must be from 1 to " + std::to_string(kMaxBlockSize) + " frames";
    o.blockSize = *value;
    return {};
}

std::string parseTail(RenderOptions& o, const std::string& option, const std::string& text) {
    auto value = parseNumber<double>(text);
    if (!value) return notANumber(option, text, "a number of seconds");
    if (*value < 0.0 || *value > kMaxTailSeconds) return option + " must be from 0 to 3600 seconds";
    o.tailSeconds = *value;
    return {};
}

std::string parseParameter(RenderOptions& o, const std::string& option, const std::string& text) {
    // Splitting at the last = lets a name contain =; "Fbck=0.5" gives name Fbck and number 0.5.
    // Text with no =, or with nothing before it, is rejected.
    const auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        return option + " wants NAME=VALUE (for example Fbck=0.5), got \"" + text + "\"";
    const std::string name = text.substr(0, equals);
    const std::string number = text.substr(equals + 1);
    auto value = parseNumber<float>(number);
    if (!value) return notANumber(option + " " + name, number, "a number");
    // Values are normalised, so 1.2 parses but fails here.
    if (*value < 0.0f || *value > 1.0f) return option + " " + name + ": the value must be from 0 to 1";
    // Settings are appended in order and repeats are kept, so a later -s for the same name is
    // applied after an earlier one.
    o.parameters.push_back({name, *value});
    return {};
}

std::string parseOutput(RenderOptions& o, const std::string& option, const std::string& text) {
    // Checking the extension here is what lets main assume outputFormatFor succeeds.
    if (!outputFormatFor(text)) return option + ": \"" + text + "\" must end in .wav or .flac";
    o.output = text;
    return {};
}

using ValueHandler = std::function<std::string(RenderOptions&, const std::string& option, const std::string& value)>;

struct OptionSpec {
    const char* longName;
    const char* shortName;  // may be empty
    ValueHandler handler;   // null for flags
    std::function<void(RenderOptions&)> flag;
};

// Built once as a function-local static, so the pointers findSpec returns stay valid for the rest
// of the run.
const std::vector<OptionSpec>& optionSpecs() {
    static const std::vector<OptionSpec> specs = {
        {"--program",
         "-p",
         [](RenderOptions& o, const std::string&, const std::string& v) {
             o.program = v;
             return std::string();
         },
         {}},
        {"--param", "-s", parseParameter, {}},
        {"--tempo", "-t", parseTempo, {}},
        {"--rate", "-r", parseRate, {}},
        {"--block", "-b", parseBlock, {}},
        {"--tail", "", parseTail, {}},
        {"--plugin",
         "",
         [](RenderOptions& o, const std::string&, const std::string& v) {
             o.pluginPath = v;
             return std::string();
         },
         {}},
        {"--output", "-o", parseOutput, {}},
        {"--editor-png",
         "",
         [](RenderOptions& o, const std::string&, const std::string& v) {
             o.editorPng = v;
             return std::string();
         },
         {}},
        {"--list", "-l", {}, [](RenderOptions& o) { o.list = true; }},
        {"--help", "-h", {}, [](RenderOptions& o) { o.help = true; }},
    };
    return specs;
}

const OptionSpec* findSpec(const std::string& name) {
    for (const OptionSpec& shape : optionSpecs())
        if (name == shape.longName || (*shape.shortName && name == shape.shortName)) return &shape;
    return nullptr;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    RenderOptions& o = result.options;
    bool optionsEnded = false;
    // The loop stops at the first error, so at most one message is reported.
    for (std::size_t k = 0; k < args.size() && result.ok(); ++k) {
        const std::string& arg = args[k];
        // Anything not starting with '-', anything after "--", and a lone "-" is taken as the
        // input file. A second such argument is an error.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!o.input.empty()) {
                result.error = "only one input file can be given (\"" + o.input + "\" and \"" + arg + "\")";
            } else {
                o.input = arg;
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" carries its value inline.
        const auto equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionSpec* shape = findSpec(name);
        if (!shape) {
            result.error = "unknown option " + name + " (see --help)";
        } else if (!shape->handler) {
            if (equals != std::string::npos)
                result.error = name + " takes no value";
            else
                shape->flag(o);
        } else if (equals != std::string::npos) {
            result.error = shape->handler(o, name, arg.substr(equals + 1));
        } else if (k + 1 < args.size()) {
            // Without =, the next argument is always taken as the value, even if it starts with
            // '-'. For example, "-t -5" passes "-5" to parseTempo.
            result.error = shape->handler(o, name, args[++k]);
        } else {
            result.error = name + " needs a value";
        }
    }
    // Checked after the loop, so --rate with an input file fails whichever order they come in.
    if (result.ok() && !o.input.empty() && o.sampleRate)
        result.error = "--rate applies to the demo only: the input file's own sample rate is used";
    return result;
}

std::string defaultOutputPath(const std::string& input) {
    if (input.empty()) return "corvane-demo.wav";
    std::filesystem::path path(input);
    // The output goes beside the input with its extension replaced: music/take.flac becomes
    // music/take-corvane.wav.
    return path.replace_filename(path.stem().string() + "-corvane.wav").string();
}

std::string usageText() {
    std::ostringstream text;
    // Fixed text, apart from the sample-rate range, which is filled in from the constants.
    text << "Usage: corvane-render [options] [INPUT]\n"
            "\n"
            "Renders INPUT (any audio file libsndfile reads) through the Corvane tape echo,\n"
            "loaded through its VST 2 entry point as a host would. Without INPUT it renders a\n"
            "built-in demo (plucked strings, a drum loop and a melody) to corvane-demo.wav.\n"
            "\n"
            "Options:\n"
            "  -o, --output FILE      output file, .wav (32-bit float) or .flac (24-bit);\n"
            "                         default: INPUT's name with -corvane.wav\n"
            "  -p, --program P        factory program by number (0-15) or name\n"
            "  -s, --param NAME=V     set a parameter to a normalised value 0..1 (repeatable,\n"
            "                         applied after the program), e.g. -s Fbck=0.6 -s Mix=0.4\n"
            "  -t, --tempo BPM        host tempo for the tempo clock (default 120)\n"
            "  -r, --rate HZ          sample rate of the demo (default 44100; "
         << kMinSampleRate << " to " << kMaxSampleRate
         << ")\n"
            "  -b, --block FRAMES     processing block size (default 512)\n"
            "      --tail SECONDS     echo tail rendered after the input ends (default 2)\n"
            "      --plugin PATH      the plug-in module (default: the one built beside this tool)\n"
            "      --editor-png FILE  write a picture of the editor, with the chosen program and parameters\n"
            "  -l, --list             list the programs and parameters with their display texts\n"
            "  -h, --help             show this text\n";
    return text.str();
}

}  // namespace render
