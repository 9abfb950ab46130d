/*
 * Paints the 870 by 85 front panel that serves as the editor's background. It draws the casing and
 * screws, group titles with engraved rules, printed knob scales, recesses, lettering, the display
 * window and the nameplate. Control positions come from the editor's layout table through row and
 * boxOf, so the lettering lines up with the controls. main also crops each control's ground from
 * this image, and later calls here draw over earlier ones.
 */
#include <cmath>

#include "plugin/editor/panel_layout.h"
#include "tools/artwork/panels.h"

namespace {

using namespace style;

constexpr int kWidth = 870;
constexpr int kHeight = 85;
constexpr float kPi = 3.14159265f;

// Searches linearly for the first row with both the tag and the view kind. When nothing matches it
// returns the first layout row rather than failing.
const corvane::LayoutRow& row(int tag, corvane::ViewKind kind) {
    for (const corvane::LayoutRow& r : corvane::kLayout)
        if (r.tag == tag && r.kind == kind) return r;
    return corvane::kLayout[0];
}

struct Box {
    float left, top, right, bottom;
    float cx() const { return (left + right) / 2; }
    float cy() const { return (top + bottom) / 2; }
};

// With a bitmap spec, the box is one frame of the strip from the row's top left: a spec 40 wide
// and 440 tall with 11 frames gives a 40 by 40 box. Without a spec, the row's own edges are used.
Box boxOf(const corvane::LayoutRow& r) {
    const corvane::BitmapSpec* shape = corvane::findBitmapSpec(r.bitmap);
    if (!shape) return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
    return {float(r.left), float(r.top), float(r.left + shape->width), float(r.top + shape->height / shape->frames)};
}

// A group title on the top row with engraved rules reaching out to both ends.
void groupTitle(Canvas& c, const Fonts& f, const char* text, float x0, float x1) {
    // half is half the text width plus a 4 px gap. Each rule is drawn only when more than 2 px of
    // it would remain beside the title.
    const float mid = (x0 + x1) / 2, half = f.title.measure(text, 1.2f) / 2 + 4;
    f.title.draw(c, text, mid, 10.5f, kAccent, Align::Centre, 1.2f);
    if (mid - half > x0 + 2) {
        c.line(x0, 7.5f, mid - half, 7.5f, 0.8f, kEngraving, 0.9f);
        c.line(x0, 7.5f, x0, 11.0f, 0.8f, kEngraving, 0.9f);
    }
    if (mid + half < x1 - 2) {
        c.line(mid + half, 7.5f, x1, 7.5f, 0.8f, kEngraving, 0.9f);
        c.line(x1, 7.5f, x1, 11.0f, 0.8f, kEngraving, 0.9f);
    }
}

// The printed scale around a knob: eleven ticks over 270 degrees.
void knobScale(Canvas& c, const Box& b) {
    const float r = (b.right - b.left) / 2 - 0.6f;
    for (int i = 0; i <= 10; ++i) {
        // Tick i sits at 225 - 27i degrees, running from 225 down to -45, the sweep the knob
        // pointer uses. Ticks 0, 5 and 10 reach 1 px further in.
        const float a = (225.0f - 27.0f * float(i)) * kPi / 180.0f;
        const float inner = r - (i == 0 || i == 5 || i == 10 ? 3.2f : 2.2f);
        c.line(b.cx() + std::cos(a) * inner, b.cy() - std::sin(a) * inner, b.cx() + std::cos(a) * r,
               b.cy() - std::sin(a) * r, 0.9f, kLettering, 0.75f);
    }
}

// A recess the control sits in: a darker pocket with a lit lower edge.
void recess(Canvas& c, float x0, float y0, float x1, float y1, float radius) {
    // The lighter shape, 0.6 px lower, goes first and is mostly covered by the dark pocket, so
    // only its lower edge shows as a lit rim; the two calls must stay in this order.
    c.fillRoundRect(x0, y0 + 0.6f, x1, y1 + 0.6f, radius, solid(rgb(0x8c8678)), 0.35f);
    c.fillRoundRect(x0, y0, x1, y1, radius, solid(rgb(0x0d0e0d)), 0.92f);
}

void displayWindow(Canvas& c) {
    // The window's corners are fixed coordinates, not taken from the layout.
    const float x0 = 501.5f, y0 = 21.5f, x1 = 597.5f, y1 = 61.5f;
    c.fillRoundRect(x0 - 1.5f, y0 - 1.5f, x1 + 1.5f, y1 + 1.5f, 4.5f,
                    [&](float, float py) { return mix(rgb(0xbdb8aa), rgb(0x55524b), (py - y0) / (y1 - y0)); });
    c.fillRoundRect(x0, y0, x1, y1, 3.5f, [&](float px, float py) {
        // The sheen fades out over the top 14 px of the glass and is varied along x by a slow
        // sine.
        const float sheen = std::clamp(1.0f - (py - y0) / 14.0f, 0.0f, 1.0f) * 0.5f;
        return mix(kGlass, rgb(0x3a1d18), sheen * (0.6f + 0.4f * std::sin(px * 0.05f)));
    });
}

void nameplate(Canvas& c, const Fonts& f, const Box& b) {
    c.fillRoundRect(b.left + 1, b.top + 1.5f, b.right + 1, b.bottom + 1.5f, 3, solid(rgb(0x000000)), 0.5f, 0.8f);
    c.fillRoundRect(b.left, b.top, b.right, b.bottom, 3, [&](float px, float py) {
        // int(px * 0.3) keeps one noise value for about 3 px along a row but changes from row to
        // row, giving horizontal brush streaks.
        const float brush = noise(int(px * 0.3f), int(py), 9) * 0.04f;
        const float t = (py - b.top) / (b.bottom - b.top);
        return scale(mix(rgb(0xe4e1d8), rgb(0xa9a59a), t), 1.0f + brush);
    });
    f.plateBrand.draw(c, "CORVANE", b.cx(), b.top + 12.5f, rgb(0x7a1c14), Align::Centre, 0.4f);
    f.tiny.draw(c, "TAPE ECHO", b.cx(), b.top + 20.5f, rgb(0x3a3630), Align::Centre, 1.0f);
}

}  // namespace

Canvas drawFrontPanel(const Fonts& f) {
    Canvas c(kWidth, kHeight);
    // casing writes its pixels outright, so it must come first; every later part is drawn over it.
    casing(c, 17, 3, 5, 0.7f);
    screw(c, 22, 8, 0.6f);
    screw(c, 22, 77, 2.1f);
    screw(c, 851, 77, 1.2f);

    // Level meter.
    const Box meter = boxOf(row(corvane::kTagMeter, corvane::ViewKind::MovieBitmap));
    // The meter's recess is 2 px larger than the meter on every side.
    recess(c, meter.left - 2, meter.top - 2, meter.right + 2, meter.bottom + 2, 2);
    f.title.draw(c, "LEVEL", meter.cx(), 10.5f, kAccent, Align::Centre, 1.0f);
    f.tiny.draw(c, "0", meter.right + 3, meter.top + 5, kLettering, Align::Left);
    f.tiny.draw(c, "-26", meter.right + 3, meter.bottom, kLettering, Align::Left);

    // Groups along the top.
    groupTitle(c, f, "SPEED", 68, 101);
    groupTitle(c, f, "GAIN", 106, 192);
    groupTitle(c, f, "ECHO", 198, 425);
    groupTitle(c, f, "DELAY", 429, 612);
    groupTitle(c, f, "TAPE MODULATION", 614, 800);

    // Knobs: scales and names below.
    const struct {
        int tag;
        const char* name;
    } knobs[] = {{0, "Input"},  {1, "Output"}, {6, "Fbck"},      {2, "Mix"},
                 {9, "ManVCO"}, {10, "Depth"}, {11, "Waveform"}, {12, "Rate"}};
    // Each knob gets its printed scale around its box and its name on the fixed baseline at 72.5.
    for (const auto& k : knobs) {
        const Box b = boxOf(row(k.tag, corvane::ViewKind::AccelKnob));
        knobScale(c, b);
        f.label.draw(c, k.name, b.cx(), 72.5f, kLettering, Align::Centre, 0.2f);
    }

    // Push buttons: recesses and names above.
    const struct {
        int tag;
        const char* name;
        bool below;
    } buttons[] = {{7, "HI CUT", false},  {8, "FB INV", false},      {5, "DLY INV", false},
                   {13, "REPEAT", false}, {4, "DLY \u00d72", false}, {14, "POWER", true}};
    for (const auto& btn : buttons) {
        const Box b = boxOf(row(btn.tag, corvane::ViewKind::OnOffButton));
        recess(c, b.left, b.top, b.right, b.bottom, 2.5f);
        // Only POWER, flagged below, has its name under the button; the other names sit 3.5 px
        // above.
        if (btn.below)
            f.small.draw(c, btn.name, b.cx(), b.bottom + 8.0f, kLettering, Align::Centre, 0.5f);
        else
            f.small.draw(c, btn.name, b.cx(), b.top - 3.5f, kLettering, Align::Centre, 0.4f);
    }

    // Bypass and oscillator lamps.
    const Box bypass = boxOf(row(corvane::kTagBypassLamp, corvane::ViewKind::MovieBitmap));
    f.small.draw(c, "BYPASS", bypass.cx(), 81.0f, kLettering, Align::Centre, 0.4f);
    const Box osc = boxOf(row(corvane::kTagOscLamp, corvane::ViewKind::MovieBitmap));
    f.small.draw(c, "LFO", osc.right + 2.0f, osc.cy() + 2.2f, kLettering, Align::Left, 0.4f);

    // Delay section: switch, steppers, display window.
    const Box sw = boxOf(row(15, corvane::ViewKind::ModeSwitch));
    recess(c, sw.left - 1, sw.top - 1, sw.right + 1, sw.bottom + 1, 2);
    f.small.draw(c, "DLY", sw.left - 3, sw.bottom - 1.5f, kLettering, Align::Right, 0.4f);
    f.small.draw(c, "CLK", sw.right + 3, sw.bottom - 1.5f, kLettering, Align::Left, 0.4f);
    const Box down = boxOf(row(corvane::kTagNumStepper, corvane::ViewKind::StepButton));
    const Box up = boxOf(row(corvane::kTagDenStepper, corvane::ViewKind::StepButton));
    recess(c, down.left, down.top, down.right, down.bottom, 3);
    recess(c, up.left, up.top, up.right, up.bottom, 3);
    // A grip between the steppers: the delay can be dragged there.
    const corvane::LayoutRow& strip = row(corvane::kTagDelayStrip, corvane::ViewKind::DragStrip);
    const float gx = (float(strip.left) + float(strip.right)) / 2;
    for (int i = 0; i < 4; ++i) {
        const float gy = float(strip.top) + 6.5f + float(i) * 4.0f;
        c.line(gx - 2.5f, gy, gx + 2.5f, gy, 0.9f, rgb(0x000000), 0.55f);
        c.line(gx - 2.5f, gy + 1, gx + 2.5f, gy + 1, 0.9f, kEngraving, 0.7f);
    }
    f.small.draw(c, "NUM", down.cx(), 68.5f, kLettering, Align::Centre, 0.4f);
    f.small.draw(c, "DEN", up.cx(), 68.5f, kLettering, Align::Centre, 0.4f);
    f.tiny.draw(c, "\u2212  STEP  +", (down.left + up.right) / 2, 77.0f, kEngraving, Align::Centre, 0.3f);
    displayWindow(c);
    f.tiny.draw(c, "ms \u00b7 BPM \u00b7 N/D", 544, 59.0f, rgb(0x8a5a48), Align::Centre, 0.3f);
    f.small.draw(c, "CLK", 600, 34.5f, kLettering, Align::Left, 0.2f);
    f.small.draw(c, "RPT", 600, 44.5f, kLettering, Align::Left, 0.2f);
    f.small.draw(c, "HC", 600, 54.5f, kLettering, Align::Left, 0.2f);

    // The nameplate is the about screen's hot area.
    const corvane::LayoutRow& about = row(corvane::kTagAbout, corvane::ViewKind::SplashScreen);
    // The nameplate takes the about row's edges directly, with no bitmap spec lookup.
    nameplate(c, f, {float(about.left), float(about.top), float(about.right), float(about.bottom)});
    return c;
}
