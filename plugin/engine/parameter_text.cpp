#include "plugin/engine/parameter_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "plugin/engine/parameters.h"

namespace corvane {

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A decimal number filling the whole text, with an optional '+' and an
// optional unit after it.
std::optional<double> number(std::string_view text, std::string_view unit) {
    text = trimmed(text);
    if (!unit.empty() && text.size() >= unit.size() && equalsIgnoringCase(text.substr(text.size() - unit.size()), unit))
        text = trimmed(text.substr(0, text.size() - unit.size()));
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    // Displays truncate toward zero, so "-0.00000" shows values just below
    // zero and comes before "0.000000".
    if (value == 0.0 && std::signbit(value)) return -std::numeric_limits<double>::denorm_min();
    return value;
}

// A decibel text: a number, or silence.
std::optional<double> decibels(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t == "-oo" || equalsIgnoringCase(t, "-inf") || equalsIgnoringCase(t, "-inf dB")) return kMinusInfinity;
    return number(t, "dB");
}

// Two whole numbers in a text of the form `before` a `middle` b `after`, with
// any spaces around the separators.
bool twoNumbers(std::string_view text, std::string_view before, std::string_view middle, std::string_view after, int& a,
                int& b) {
    text = trimmed(text);
    if (text.size() < before.size() + after.size() || text.substr(0, before.size()) != before ||
        text.substr(text.size() - after.size()) != after)
        return false;
    text = text.substr(before.size(), text.size() - before.size() - after.size());
    const std::size_t split = text.find(middle);
    if (split == std::string_view::npos) return false;
    const auto whole = [](std::string_view part, int& n) {
        part = trimmed(part);
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        return error == std::errc() && end == part.data() + part.size();
    };
    return whole(text.substr(0, split), a) && whole(text.substr(split + middle.size()), b);
}

// The mix as its wet share in percent: "dry" 0, "dry:70 - 30:wet" 30, "wet"
// 100; a typed number is the wet share.
std::optional<double> wetShare(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t == "dry") return 0.0;
    if (t == "wet") return 100.0;
    int dry = 0, wet = 0;
    if (twoNumbers(t, "dry:", "-", ":wet", dry, wet)) return 100.0 - dry;
    return number(t, "%");
}

// The waveform's place on its scale from sine through envelope to square. A
// blend text whose shares add up to 100 stands for the values at the start of
// a percent, one whose shares add up to 99 for the rest of it, so each text
// gets a place of its own: 2 per percent of the blend, one more for the rest.
// The pure shapes stand just before their blends.
std::optional<double> waveformPlace(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t == "sin") return -1.0;
    if (t == "env") return 199.5;
    if (t == "sqr") return 400.0;
    int first = 0, second = 0;
    const auto place = [&](double start) { return start + 2.0 * second + (first + second == 99 ? 1.0 : 0.0); };
    if (twoNumbers(t, "sin:", "-", ":env", first, second)) return place(0.0);
    if (twoNumbers(t, "env:", "<>", ":sqr", first, second)) return place(200.0);
    return std::nullopt;
}

// A text's place among the texts of a parameter whose texts follow its
// values in order; none for a text the parameter does not show.
std::optional<double> textPlace(TextKind kind, std::string_view text) {
    switch (kind) {
    case TextKind::Gain:
    case TextKind::Decibels:
        return decibels(text);
    case TextKind::Mix:
        return wetShare(text);
    case TextKind::Speed:
        return number(text, "X");
    case TextKind::Percent:
        return number(text, "%");
    case TextKind::Waveform:
        return waveformPlace(text);
    case TextKind::Rate:
        return number(text, "Hz");
    default:
        return std::nullopt;
    }
}

std::optional<double> placeOfValue(int index, float v) {
    textformat::ParameterText shown;
    if (!formatParameterValue(index, v, shown)) return std::nullopt;
    return textPlace(kParameters[index].text, shown);
}

// The smallest value in 0..1 whose text is at or above `place`: a bisection
// over the floats, whose bit patterns are in the same order as the values.
float firstValueAtOrAbove(int index, double place) {
    std::uint32_t low = std::bit_cast<std::uint32_t>(0.0f);
    std::uint32_t high = std::bit_cast<std::uint32_t>(1.0f);
    const auto below = [&](std::uint32_t bits) {
        const std::optional<double> p = placeOfValue(index, std::bit_cast<float>(bits));
        return p && *p < place;
    };
    if (!below(low)) return 0.0f;
    if (below(high)) return 1.0f;
    while (high - low > 1) {  // below(low) and !below(high)
        const std::uint32_t middle = low + (high - low) / 2;
        if (below(middle))
            low = middle;
        else
            high = middle;
    }
    return std::bit_cast<float>(high);
}

std::optional<float> switchValue(TextKind kind, std::string_view text) {
    const std::string_view t = trimmed(text);
    const bool clock = kind == TextKind::ClockMode;
    if (t == (clock ? "dly" : "off") || t == "0") return 0.0f;
    if (t == (clock ? "clk" : "on") || t == "1") return 1.0f;
    return std::nullopt;
}

// The choice of a ratio table nearest a typed note value (the first of two
// equally near).
std::optional<float> noteValue(int index, std::string_view text) {
    const std::optional<double> n = number(text, "");
    if (!n) return std::nullopt;
    const float* table = noteValues(index);
    const int count = kParameters[index].positions;
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (std::fabs(table[i] - *n) < std::fabs(table[best] - *n)) best = i;
    return choiceValue(index, best);
}

std::optional<float> delayTimeValueOf(std::string_view text) {
    const std::optional<double> ms = number(text, "ms");
    if (!ms) return std::nullopt;
    return delayTimeValue(std::clamp(std::ceil(*ms), 0.0, static_cast<double>(kMaxDelayMs)));
}

}  // namespace

bool formatParameterValue(int index, float normalised, textformat::ParameterText& text) {
    using namespace textformat;
    text[0] = '\0';
    if (!isParameter(index)) return false;
    const float v = std::isnan(normalised) ? 0.0f : std::clamp(normalised, 0.0f, 1.0f);
    switch (kParameters[index].text) {
    case TextKind::Gain:
        gainText(v, text);
        break;
    case TextKind::Decibels:
        dbText(v, text);
        break;
    case TextKind::Mix:
        mixText(v, text);
        break;
    case TextKind::Milliseconds:
        integerText(delayTimeMs(std::clamp(v, kDlyTimeMin, kDlyTimeMax)), text);
        break;
    case TextKind::OnOff:
        onOffText(v >= 0.5f ? 1.0f : 0.0f, text);
        break;
    case TextKind::ClockMode:
        clockModeText(v >= 0.5f ? 1.0f : 0.0f, text);
        break;
    case TextKind::Speed:
        speedText(v, text);
        break;
    case TextKind::Percent:
        percentText(v, text);
        break;
    case TextKind::Waveform:
        waveformText(v, text);
        break;
    case TextKind::Rate:
        decimalText(lfoFrequency(v), text);
        break;
    case TextKind::NoteValue:
        wholeNumberText(noteValues(index)[choiceOf(index, v)], text);
        break;
    }
    return text[0] != '\0';
}

bool parseParameterValue(int index, std::string_view text, float& normalised) {
    if (!isParameter(index)) return false;
    std::optional<float> value;
    switch (kParameters[index].text) {
    case TextKind::OnOff:
    case TextKind::ClockMode:
        value = switchValue(kParameters[index].text, text);
        break;
    case TextKind::NoteValue:
        value = noteValue(index, text);
        break;
    case TextKind::Milliseconds:
        value = delayTimeValueOf(text);
        break;
    default:
        if (const std::optional<double> place = textPlace(kParameters[index].text, text))
            value = firstValueAtOrAbove(index, *place);
        break;
    }
    if (!value) return false;
    normalised = *value;
    return true;
}

}  // namespace corvane
