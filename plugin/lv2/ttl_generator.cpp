// Writes the bundle's Turtle files from the engine's own facts: the manifest,
// the plug-in's description (ports with names, ranges, defaults from program
// 0, switches as toggles, the ratio tables as enumerations, and for the
// continuous parameters the engine's display texts at a few values) and the
// factory programs as presets.
//
// Usage: corvane-lv2-ttl <bundle folder> <plug-in library> <user interface library>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "plugin/engine/factory_programs.h"
#include "plugin/engine/parameter_text.h"
#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

namespace {

const char* const kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A float as a Turtle number that reads back as the same float.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// A Turtle string literal.
std::string quoted(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string presetUri(int program) {
    char text[16];
    std::snprintf(text, sizeof text, "#program%02d", program);
    return std::string("<") + kPluginUri + text + ">";
}

// What the engine displays for a parameter at `normalised`, with its label.
std::string displayText(int parameter, float normalised) {
    textformat::ParameterText text;
    std::string shown = formatParameterValue(parameter, normalised, text) ? text : "";
    while (!shown.empty() && shown.front() == ' ') shown.erase(shown.begin());
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    // The unit follows numbers, not words ("dry", "sin:50 - 50:env").
    const bool numeric = shown.find_first_not_of("-.0123456789o") == std::string::npos;
    if (numeric && kParameters[parameter].label && *kParameters[parameter].label)
        shown += std::string(" ") + kParameters[parameter].label;
    return shown;
}

// A release by the LV2 rule (an even minor version above 0, an even micro
// version). The minor version grows with every port added.
constexpr int kMinorVersion = 2;
constexpr int kMicroVersion = 0;

std::string version() {
    return "    lv2:minorVersion " + std::to_string(kMinorVersion) + " ;\n    lv2:microVersion " +
           std::to_string(kMicroVersion) + " ;\n";
}

void writeManifest(std::ostream& out, const std::string& library, const std::string& uiLibrary) {
    out << kPrefixes;
    out << "<" << kPluginUri << ">\n    a lv2:Plugin ;\n"
        << version() << "    lv2:binary <" << library << "> ;\n    rdfs:seeAlso <corvane.ttl> .\n";
    out << "\n<" << kUiUri << ">\n    a ui:X11UI ;\n    ui:binary <" << uiLibrary
        << "> ;\n    rdfs:seeAlso <corvane.ttl> .\n";
    for (int p = 0; p < kNumPrograms; ++p)
        out << "\n"
            << presetUri(p) << "\n    a pset:Preset ;\n    lv2:appliesTo <" << kPluginUri
            << "> ;\n    rdfs:seeAlso <presets.ttl> .\n";
}

void writeAudioPort(std::ostream& out, int index, bool input) {
    const char* side = index % 2 == 0 ? "Left" : "Right";
    out << "    [\n        a lv2:AudioPort , lv2:" << (input ? "InputPort" : "OutputPort") << " ;\n"
        << "        lv2:index " << index << " ;\n        lv2:symbol \"" << kAudioSymbols[index] << "\" ;\n"
        << "        lv2:name \"" << (input ? "In " : "Out ") << side << "\"\n    ]";
}

void writeParameterPort(std::ostream& out, int parameter, const FactoryProgram& defaults) {
    out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << parameterPort(parameter) << " ;\n"
        << "        lv2:symbol \"" << kParameters[parameter].symbol << "\" ;\n"
        << "        lv2:name " << quoted(kParameters[parameter].name) << " ;\n"
        << "        lv2:default " << number(portFromNormalised(parameter, defaults.values[parameter])) << " ;\n";
    auto scalePoints = [&out](const float* values, int count) {
        out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
        for (int i = 0; i < count; ++i)
            out << "        lv2:scalePoint [ rdfs:label \"" << static_cast<int>(values[i]) << "\" ; rdf:value "
                << number(values[i]) << " ] ;\n";
        out << "        lv2:minimum " << number(values[0]) << " ;\n        lv2:maximum " << number(values[count - 1])
            << "\n    ]";
    };
    switch (portUnit(parameter)) {
    case PortUnit::Toggle:
        out << "        lv2:portProperty lv2:toggled , lv2:integer ;\n"
            << "        lv2:minimum 0.0 ;\n        lv2:maximum 1.0\n    ]";
        break;
    case PortUnit::Milliseconds:
        out << "        lv2:portProperty lv2:integer ;\n        units:unit units:ms ;\n"
            << "        lv2:minimum 0.0 ;\n        lv2:maximum " << number(static_cast<float>(kMaxDelayMs))
            << "\n    ]";
        break;
    case PortUnit::Numerator:
        scalePoints(kNumerators, kNumeratorCount);
        break;
    case PortUnit::Denominator:
        scalePoints(kDenominators, kDenominatorCount);
        break;
    case PortUnit::Normalised: {
        // The display texts a VST 2 host shows, at five points of the range.
        std::string comment = "Shows";
        for (float v : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            comment += std::string(v == 0.0f ? " " : ", ") + number(v) + ": " + displayText(parameter, v);
        out << "        rdfs:comment " << quoted(comment) << " ;\n"
            << "        lv2:minimum 0.0 ;\n        lv2:maximum 1.0\n    ]";
        break;
    }
    }
}

struct DisplayPort {
    const char* name;
    float minimum, maximum;
    const char* extra;  // port properties and unit
};

// Outputs for user interfaces kept apart from the instance.
constexpr DisplayPort kDisplayPorts[kDisplayCount] = {
    {"Level", 0.0f, 1.0f, ""},
    {"Oscillator", 0.0f, 1.0f, ""},
    {"Clock pulse", 0.0f, 1.0f, "        lv2:portProperty lv2:toggled ;\n"},
    {"Delay readout", 0.0f, 9999.0f, "        lv2:portProperty lv2:integer ;\n"},
    {"Tempo", 40.0f, 400.0f, "        units:unit units:bpm ;\n"},
};

void writeDescription(std::ostream& out) {
    const auto& programs = kFactoryPrograms;
    out << kPrefixes;
    out << "<" << kPluginUri << "#project>\n"
        << "    a doap:Project ;\n"
        << "    doap:name \"Corvane\" ;\n"
        << "    doap:maintainer [ a foaf:Organization ; foaf:name \"Pellion\" ; foaf:homepage "
           "<http://www.pellion.example/> ] .\n\n"
        << "<" << kPluginUri << ">\n"
        << "    a lv2:Plugin , lv2:DelayPlugin ;\n"
        << "    doap:name \"Corvane\" ;\n"
        << "    lv2:project <" << kPluginUri << "#project> ;\n"
        << version() << "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
        << "    ui:ui <" << kUiUri << "> ;\n"
        << "    lv2:port\n";
    for (int i = 0; i < 4; ++i) {
        writeAudioPort(out, i, i < 2);
        out << " ,\n";
    }
    for (int p = 0; p < param::kNumParams; ++p) {
        writeParameterPort(out, p, programs[0]);
        out << " ,\n";
    }
    out << "    [\n        a lv2:InputPort , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports midi:MidiEvent ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:portProperty lv2:connectionOptional ;\n"
        << "        lv2:index " << kEventsIn << " ;\n        lv2:symbol \"" << kEventsSymbol << "\" ;\n"
        << "        lv2:name \"MIDI\"\n    ]";
    for (int d = 0; d < kDisplayCount; ++d) {
        const DisplayPort& port = kDisplayPorts[d];
        out << " ,\n    [\n        a lv2:OutputPort , lv2:ControlPort ;\n"
            << "        lv2:index " << kLevelOut + d << " ;\n        lv2:symbol \"" << kDisplaySymbols[d] << "\" ;\n"
            << "        lv2:name \"" << port.name << "\" ;\n"
            << port.extra << "        lv2:minimum " << number(port.minimum) << " ;\n        lv2:maximum "
            << number(port.maximum) << "\n    ]";
    }
    // Time alone: a host gives its position to an atom input that takes
    // nothing else (one that also takes MIDI is a MIDI input to it).
    out << " ,\n    [\n        a lv2:InputPort , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports time:Position ;\n"
        << "        lv2:portProperty lv2:connectionOptional ;\n"
        << "        lv2:index " << kTimeIn << " ;\n        lv2:symbol \"" << kTimeSymbol << "\" ;\n"
        << "        lv2:name \"Time position\"\n    ]";
    out << " .\n\n";
    // The editor: embedded in the host's window and driven by its idle calls;
    // the user does not resize it, it asks the host for its size itself.
    out << "<" << kUiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
        << "    lv2:optionalFeature urid:map , ui:resize , ui:touch , ui:noUserResize ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
}

void writePresets(std::ostream& out) {
    const auto& programs = kFactoryPrograms;
    out << kPrefixes;
    for (int p = 0; p < kNumPrograms; ++p) {
        out << presetUri(p) << "\n    a pset:Preset ;\n    lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "    rdfs:label " << quoted(programs[p].name) << " ;\n    lv2:port";
        for (int i = 0; i < param::kNumParams; ++i)
            out << (i ? " ,\n" : "\n") << "        [ lv2:symbol \"" << kParameters[i].symbol << "\" ; pset:value "
                << number(portFromNormalised(i, programs[p].values[i])) << " ]";
        out << " .\n\n";
    }
}

}  // namespace

}  // namespace corvane::lv2

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: corvane-lv2-ttl <bundle folder> <plug-in library> <user interface library>\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::ofstream manifest(folder + "/manifest.ttl"), description(folder + "/corvane.ttl"),
        presets(folder + "/presets.ttl");
    corvane::lv2::writeManifest(manifest, argv[2], argv[3]);
    corvane::lv2::writeDescription(description);
    corvane::lv2::writePresets(presets);
    for (std::ofstream* file : {&manifest, &description, &presets}) {
        file->close();
        if (!*file) {
            std::cerr << "corvane-lv2-ttl: cannot write the Turtle files into " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
