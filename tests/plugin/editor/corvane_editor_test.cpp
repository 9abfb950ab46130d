// The panel: its 28 views, their values at open, the echo of parameter
// changes, what each control sends to the effect, the drag strips, the about
// screen, and a panel whose bitmaps are missing.
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "guikit/csplash_screen.h"
#include "plugin/engine/parameters.h"
#include "plugin/shell/editor_snapshot.h"
#include "tests/plugin/editor/editor_fixture.h"

#ifndef _WIN32
#include "guikit/png_export.h"
#endif

namespace corvane {

namespace {

using namespace guikit;

using PanelTest = EditorTest;

// Compares the frame's views with the table in order, so inserting or reordering a view breaks
// this test. The ASSERT on the count keeps the loop from indexing past the table, and each message
// names the table row counted from 1.
TEST_F(PanelTest, ViewsAreCreatedInLayoutOrderWithTheirRectangles) {
    const struct {
        int tag;
        CRect rect;
    } rows[] = {
        {23, {511, 32, 525, 52}}, {24, {528, 32, 542, 52}}, {25, {545, 32, 560, 52}}, {26, {563, 32, 577, 52}},
        {28, {577, 26, 593, 58}}, {29, {341, 59, 352, 70}}, {30, {786, 61, 796, 71}}, {0, {109, 25, 144, 60}},
        {1, {154, 25, 189, 60}},  {6, {200, 25, 235, 60}},  {2, {352, 25, 387, 60}},  {9, {616, 25, 651, 60}},
        {10, {661, 25, 697, 61}}, {7, {247, 44, 270, 70}},  {11, {706, 25, 742, 61}}, {12, {752, 25, 788, 61}},
        {8, {276, 44, 297, 70}},  {5, {306, 44, 327, 70}},  {13, {399, 44, 421, 70}}, {4, {74, 45, 95, 65}},
        {14, {818, 45, 840, 65}}, {15, {457, 23, 472, 33}}, {21, {431, 33, 457, 59}}, {22, {470, 33, 496, 59}},
        {31, {41, 21, 48, 64}},   {32, {458, 34, 470, 59}}, {33, {505, 27, 591, 57}}, {34, {806, 15, 867, 39}},
    };
    const auto& views = editor_->getFrame()->views();
    ASSERT_EQ(views.size(), std::size(rows));
    for (std::size_t i = 0; i < views.size(); ++i) {
        auto* c = static_cast<CControl*>(views[i]);
        EXPECT_EQ(c->getTag(), rows[i].tag) << "row " << i + 1;
        EXPECT_EQ(c->getViewSize(), rows[i].rect) << "row " << i + 1;
    }
    // The host's size query must return 1 and report the same 870 by 85 that the frame has.
    vst2::ERect* rect = nullptr;
    ASSERT_EQ(effect_->dispatcher(vst2::effEditGetRect, 0, 0, &rect, 0.0f), 1);
    EXPECT_EQ(rect->right, 870);
    EXPECT_EQ(rect->bottom, 85);
    EXPECT_EQ(editor_->getFrame()->getViewSize(), CRect(0, 0, 870, 85));
}

// Parameters set while the editor is closed must all be picked up by open, including the views
// that show a derived value.
TEST_F(PanelTest, OpenTakesTheEffectsCurrentState) {
    editor_->close();
    effect_->setParameter(param::kInput, 0.25f);
    effect_->setParameter(param::kPower, 0.0f);
    effect_->setParameter(param::kDlyTime, delayTimeValue(900));
    EXPECT_EQ(editor_->control(param::kInput), nullptr);  // closed: nothing to echo into
    editor_->open(nullptr);
    EXPECT_EQ(control(param::kInput)->getValue(), 0.25f);
    EXPECT_EQ(control(param::kInput)->getDefaultValue(), 0.5f);
    EXPECT_EQ(control(param::kFbck)->getDefaultValue(), 0.0f);
    EXPECT_EQ(control(param::kPower)->getValue(), 0.0f);
    // With power at 0 the bypass lamp is lit, and both delay strips hold the square root of the
    // delay time's parameter value.
    EXPECT_EQ(control(kTagBypassLamp)->getValue(), 1.0f);
    EXPECT_EQ(control(kTagDelayStrip)->getValue(), std::sqrt(delayTimeValue(900)));
    EXPECT_EQ(control(kTagTempoStrip)->getValue(), std::sqrt(delayTimeValue(900)));
    EXPECT_EQ(control(kTagAbout)->getValue(), 0.0f);
}

// Each echo is checked right after setParameter, with no idle in between. The cases run in order
// and share state: the refused 0.5 for power is expected to leave the 1.0 set by the earlier power
// case.
TEST_F(PanelTest, ParameterEchoStoresValuesForTheNextIdle) {
    const struct {
        int index;
        float value;
        int tag;
        float shown;
    } cases[] = {
        {param::kInput, 0.2f, param::kInput, 0.2f},
        {param::kMix, 0.7f, param::kMix, 0.7f},
        {param::kDlyx2, 1.0f, param::kDlyx2, 1.0f},
        {param::kRate, 0.9f, param::kRate, 0.9f},
        {param::kDlyClk, 1.0f, param::kDlyClk, 1.0f},
        {param::kPower, 0.0f, kTagBypassLamp, 1.0f},
        {param::kPower, 1.0f, param::kPower, 1.0f},
        {param::kHiCut, 1.0f, param::kHiCut, 1.0f},
        {param::kRptInf, 1.0f, param::kRptInf, 1.0f},
        {param::kPower, 0.5f, param::kPower, 1.0f},  // refused by the effect: the button shows what it kept
    };
    for (const auto& c : cases) {
        effect_->setParameter(c.index, c.value);
        EXPECT_EQ(control(c.tag)->getValue(), c.shown) << c.index;
    }
    effect_->setParameter(kTagMeter, 0.75f);  // no parameter: nothing is echoed
    EXPECT_NE(control(kTagMeter)->getValue(), 0.75f);
}

// The first idle draws whatever is pending, so the snapshot isolates this echo. The new value lies
// on the far side of 0.5 from the current one, so it always differs and the drawn knob must
// change.
TEST_F(PanelTest, EchoNeverDrawsTheNextIdleDoes) {
    editor_->idle();
    effect_->setParameter(param::kInput, effect_->getParameter(param::kInput) > 0.5f ? 0.1f : 0.9f);
    const PixelBuffer before = editor_->getFrame()->pixels();
    EXPECT_TRUE(control(param::kInput)->isDirty());
    EXPECT_EQ(editor_->getFrame()->pixels().pixels, before.pixels);
    editor_->idle();
    EXPECT_FALSE(control(param::kInput)->isDirty());
    EXPECT_NE(editor_->getFrame()->pixels().pixels, before.pixels);
}

// These settings fix each click's direction: with power at 1 the click sends 0, and with HiCut at
// 0 it sends 1. Clearing calls_ leaves only the click's own host calls in automated().
TEST_F(PanelTest, ButtonsAndKnobsSendTheirValueAutomated) {
    effect_->setParameter(param::kHiCut, 0.0f);
    effect_->setParameter(param::kRptInf, 0.0f);
    effect_->setParameter(param::kPower, 1.0f);
    calls_.clear();
    click(param::kPower);
    EXPECT_EQ(automated(), (std::vector<Automation>{{param::kPower, 0.0f}}));
    EXPECT_EQ(control(kTagBypassLamp)->getValue(), 1.0f);  // lit by the effect's echo
    calls_.clear();
    click(param::kHiCut);
    EXPECT_EQ(automated(), (std::vector<Automation>{{param::kHiCut, 1.0f}}));
    // The lamps view is expected on frame 1 once HiCut is on.
    EXPECT_EQ(frameOf(kTagLamps), 1);
}

// In delay mode, three 60 px moves go far past either end. The value sent must clamp and never
// leave the range on the way, and the other strip must end on the same value.
TEST_F(PanelTest, DragStripsSetTheDelayAndFollowEachOther) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    const struct {
        int tag, other, dy;
        float delay;
    } cases[] = {
        {kTagDelayStrip, kTagTempoStrip, -60, kDlyTimeMax},  // far up: clamped to 3200 ms
        {kTagTempoStrip, kTagDelayStrip, 60, kDlyTimeMin},   // far down: clamped to 0 ms
    };
    for (const auto& c : cases) {
        calls_.clear();
        drag(c.tag, 0, c.dy, 3);
        ASSERT_FALSE(automated().empty());
        EXPECT_EQ(automated().back(), (Automation{param::kDlyTime, c.delay}));
        EXPECT_EQ(control(c.other)->getValue(), control(c.tag)->getValue());
        for (const Automation& a : automated()) {
            EXPECT_GE(a.value, kDlyTimeMin);
            EXPECT_LE(a.value, kDlyTimeMax);
        }
    }
    // Sets the delay to 500 ms and brings the strips to it, so the one-pixel move starts from a
    // known point.
    effect_->setParameter(param::kDlyTime, delayTimeValue(500));
    editor_->updateDelayStrips();
    calls_.clear();
    drag(kTagTempoStrip, 1, 0, 1);  // a small move: the square of the strip
    const float strip = control(kTagTempoStrip)->getValue();
    EXPECT_EQ(automated().back(), (Automation{param::kDlyTime, strip * strip}));
}

// In clock mode the tempo is strip² × 400 with a floor of 40: a strip at 0.5 gives 100 BPM, while
// one at 0.3 gives 36 and is raised to 40.
TEST_F(PanelTest, DragStripsInClockModeSetTheTempo) {
    effect_->setParameter(param::kDlyClk, 1.0f);
    drag(kTagTempoStrip, 0, -2, 5);
    const float strip = control(kTagTempoStrip)->getValue();
    EXPECT_FLOAT_EQ(effect_->engine().getTempo(), std::max(strip * strip * 400.0f, 40.0f));
    EXPECT_TRUE(effect_->engine().tempoShown());
    EXPECT_EQ(control(kTagDelayStrip)->getValue(), strip);
}

// A click on a strip sends the strip's value once without any movement, so
// the strips must hold the value of the current mode whenever a click can
// come: after opening, after a refused gesture, after a click on the switch.
class StripClick : public EditorTest {
protected:
    // The panel opened in clock mode at 1/8 of a whole note, 120 BPM: 250 ms.
    StripClick() {
        // Closes and reopens so the panel opens with these settings rather than having them echoed
        // into an open panel.
        editor_->close();
        effect_->setParameter(param::kDlyClk, 1.0f);
        effect_->setParameter(param::kNum, 0.1f);
        effect_->setParameter(param::kDen, (5 + 0.5f) / 13);
        editor_->open(nullptr);
    }

    // Records tempo and delay before the click and requires both unchanged afterwards, so a strip
    // holding a stale value is caught.
    void expectClickChangesNothing(int tag) {
        const float tempo = effect_->engine().getTempo();
        const float delay = effect_->getParameter(param::kDlyTime);
        click(tag);
        // The strip holds the square root of tempo / 400: its square gives the
        // tempo back to within the float's last place.
        EXPECT_FLOAT_EQ(effect_->engine().getTempo(), tempo) << "strip " << tag;
        EXPECT_EQ(effect_->getParameter(param::kDlyTime), delay) << "strip " << tag;
    }
};

TEST_F(StripClick, OnAPanelOpenedInClockMode) {
    expectClickChangesNothing(kTagDelayStrip);
    expectClickChangesNothing(kTagTempoStrip);
}

// With infinite repeat on, the drag is refused. After it is turned off again, a click must still
// send the clock-mode value the strip holds.
TEST_F(StripClick, AfterADragRefusedInClockMode) {
    editor_->updateDelayStrips();
    effect_->setParameter(param::kRptInf, 1.0f);
    drag(kTagTempoStrip, 0, -5, 3);  // the strip snaps back
    effect_->setParameter(param::kRptInf, 0.0f);
    expectClickChangesNothing(kTagTempoStrip);
}

// The refused Control-click keeps the mode at delay, so the delay strip must keep the delay-mode
// value.
TEST_F(StripClick, AfterAControlClickOnTheSwitchInDelayMode) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    editor_->updateDelayStrips();
    click(param::kDlyClk, kLButton | kControl);  // sends 0.5, which the effect refuses
    ASSERT_EQ(effect_->getParameter(param::kDlyClk), 0.0f);
    expectClickChangesNothing(kTagDelayStrip);
}

// The strips follow every change of what they show that does not come from
// them: the delay time, the mode and the host's tempo. A click on the readout
// (strip 33 lies over the digits) then sends the current value.
TEST_F(StripClick, AfterChangesFromTheHost) {
    // Sends one MIDI control change on channel 1 (status 0xB0) through processEvents; the list's
    // second pointer slot is left null.
    const auto controller = [this](int number, int value) {
        vst2::VstMidiEvent cc{};
        cc.type = vst2::kVstMidiType;
        cc.byteSize = sizeof cc;
        cc.midiData[0] = char(0xB0);
        cc.midiData[1] = char(number);
        cc.midiData[2] = char(value);
        vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&cc), nullptr}};
        effect_->processEvents(&list);
    };
    // Runs one 64-sample block in place with the host reporting the given tempo, then clears it so
    // only this block sees it.
    const auto hostBlock = [this](double tempo) {
        hostTempo_ = tempo;
        effect_->resume();
        std::vector<float> left(64), right(64);
        float* io[2] = {left.data(), right.data()};
        effect_->processReplacing(io, io, 64);
        hostTempo_.reset();
    };
    const struct {
        const char* change;
        float openMode;  // the panel opens in delay (0) or clock (1) mode
        std::function<void()> apply;
    } cases[] = {
        {"automation of the delay time", 0.0f, [&] { effect_->setParameter(param::kDlyTime, delayTimeValue(700)); }},
        {"MIDI controller 105", 0.0f, [&] { controller(105, 90); }},
        {"MIDI fine delay, controller 106", 0.0f, [&] { controller(106, 127); }},
        {"automation to clock mode", 0.0f, [&] { effect_->setParameter(param::kDlyClk, 1.0f); }},
        {"automation to delay mode", 1.0f, [&] { effect_->setParameter(param::kDlyClk, 0.0f); }},
        {"host tempo in clock mode", 1.0f, [&] { hostBlock(90.0); }},
    };
    // Each case reopens the panel in its mode and notes tempo and delay, so the ASSERT can require
    // that the change really moved tempo, delay or mode before the strips are clicked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        editor_->close();
        effect_->setParameter(param::kDlyClk, c.openMode);
        editor_->open(nullptr);
        const float tempo = effect_->engine().getTempo();
        const float delay = effect_->getParameter(param::kDlyTime);
        c.apply();
        ASSERT_TRUE(effect_->engine().getTempo() != tempo || effect_->getParameter(param::kDlyTime) != delay ||
                    effect_->getParameter(param::kDlyClk) != c.openMode);
        expectClickChangesNothing(kTagTempoStrip);
        expectClickChangesNothing(kTagDelayStrip);
    }
}

// A strip drag and both stepper clicks must leave the delay untouched and send no automation for
// it. The strip returns to the square root of the unchanged value.
TEST_F(PanelTest, InfiniteRepeatRefusesStripsAndSteppers) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    effect_->setParameter(param::kDlyTime, delayTimeValue(700));
    effect_->setParameter(param::kRptInf, 1.0f);
    const float delay = effect_->getParameter(param::kDlyTime);
    calls_.clear();
    drag(kTagDelayStrip, 0, -5, 4);
    click(kTagNumStepper);
    click(kTagDenStepper, kLButton | kShift);
    EXPECT_EQ(effect_->getParameter(param::kDlyTime), delay);
    for (const Automation& a : automated()) EXPECT_NE(a.index, param::kDlyTime);
    EXPECT_EQ(control(kTagDelayStrip)->getValue(), std::pow(delay, 0.5f));  // snapped back
}

// The closing click at 120, 40 lies inside the Input knob's rectangle 109, 25 to 144, 60. The knob
// must not take that click, so nothing is automated and Input still matches its control.
TEST_F(PanelTest, AboutScreenClicksReachTheEffectUnautomated) {
    const CRect hot = control(kTagAbout)->getViewSize();
    calls_.clear();
    gesture({{{hot.left + 2, hot.top + 2}, kLButton}});
    EXPECT_EQ(control(kTagAbout)->getValue(), 1.0f);
    gesture({{{120, 40}, kLButton}});  // on the picture, above the Input knob
    EXPECT_EQ(control(kTagAbout)->getValue(), 0.0f);
    EXPECT_TRUE(automated().empty());
    EXPECT_EQ(effect_->getParameter(param::kInput), control(param::kInput)->getValue());
}

// An idle on the closed editor must not fail for lack of controls, and the value set meanwhile
// shows once the panel is open again.
TEST_F(PanelTest, ChangesWhileClosedShowAtTheNextOpen) {
    editor_->close();
    effect_->setParameter(param::kFbck, 0.66f);
    editor_->idle();  // closed: the displays find no controls
    editor_->open(nullptr);
    EXPECT_EQ(control(param::kFbck)->getValue(), 0.66f);
    EXPECT_EQ(renderEditor(*effect_).width, 870);  // an open editor is rendered as it is
}

// Rendering a closed editor leaves it closed afterwards. The pixel 5, 5 lies left of every view
// (the leftmost starts at x 41), so it must match the front panel.
TEST_F(PanelTest, RenderedPanelShowsTheBackgroundAndTheControls) {
    editor_->close();
    const PixelBuffer picture = renderEditor(*effect_);
    ASSERT_EQ(picture.width, 870);
    ASSERT_EQ(picture.height, 85);
    EXPECT_EQ(editor_->getFrame(), nullptr);  // closed again
    auto* front = new CBitmap(kBmpFrontPanel);
    auto* knob = new CBitmap(kBmpInput);
    EXPECT_EQ(picture.at(5, 5), front->pixels().at(5, 5));  // no view there
    // The knob bitmap stacks 35 px frames vertically, and the frame is the value times 100. At
    // 0.5, frame 50, the point 126, 42 maps to 17, 17 + 1750 = 1767 in the strip.
    const int frame = int(effect_->getParameter(param::kInput) * 100);
    EXPECT_EQ(picture.at(126, 42), knob->pixels().at(126 - 109, 42 - 25 + 35 * frame));
    front->forget();
    knob->forget();
#ifndef _WIN32
    writePng("corvane-editor_.png", picture);
#endif
}

// The host closes the editor from its idle callback during the drag. Five one-pixel moves up still
// give 0.5 + 5 × 0.001 = 0.505, and the frame goes away only at the next idle.
TEST_F(PanelTest, HostClosingTheEditorDuringADragClosesItAfterTheGesture) {
    onHostCall_ = [this](int opcode) {
        if (opcode == vst2::audioMasterIdle) effect_->dispatcher(vst2::effEditClose, 0, 0, nullptr, 0.0f);
    };
    effect_->setParameter(param::kInput, 0.5f);
    drag(param::kInput, 0, -1, 5);
    onHostCall_ = nullptr;
    EXPECT_EQ(control(param::kInput), nullptr);                       // the editor let go of its controls at once
    EXPECT_NEAR(effect_->getParameter(param::kInput), 0.505f, 1e-6);  // the gesture ran to its end
    editor_->idle();
    EXPECT_EQ(editor_->getFrame(), nullptr);
    EXPECT_EQ(editor_->open(nullptr), 1);
}

// The picture rendered from the plain AEffect must match the one rendered from the effect object
// after a program change and two edits.
TEST_F(PanelTest, RenderOfAHostedEffectShowsItsParameters) {
    effect_->setProgram(3);
    effect_->setParameter(param::kMix, 0.2f);
    effect_->setParameter(param::kPower, 0.0f);
    EXPECT_EQ(renderEditorOf(*effect_->getAeffect()).pixels, renderEditor(*effect_).pixels);
}

// A second thread keeps setting Mix and HiCut while the panel is closed, opened and idled 200
// times. After the thread stops, one idle must bring the Mix control to the effect's value.
TEST_F(PanelTest, EchoFromAnotherThreadIsSafeWhileThePanelOpensAndCloses) {
    std::atomic<bool> stop{false};
    std::thread automation([&] {
        for (int i = 0; !stop; ++i) {
            effect_->setParameter(param::kMix, float(i % 100) / 100);
            effect_->setParameter(param::kHiCut, float(i % 2));
        }
    });
    for (int round = 0; round < 200; ++round) {
        editor_->close();
        editor_->open(nullptr);
        editor_->idle();
    }
    stop = true;
    automation.join();
    editor_->idle();
    EXPECT_EQ(control(param::kMix)->getValue(), effect_->getParameter(param::kMix));
}

// Serves no bitmap at all.
bool noBitmaps(int, const std::uint8_t**, std::size_t*) { return false; }

// With a lookup that serves nothing, the editor rectangle is 0 by 0 and the Input knob collapses
// to an empty rectangle at its top left corner, while the delay strip keeps its full size.
TEST(PanelWithoutBitmaps, CollapsesEveryBitmapViewAndNeverCrashes) {
    setBitmapResourceLookup(noBitmaps);
    CorvaneEffect effect(nullptr);
    auto* editor = effect.corvaneEditor();
    vst2::ERect* rect = nullptr;
    effect.dispatcher(vst2::effEditGetRect, 0, 0, &rect, 0.0f);
    EXPECT_EQ(rect->right, 0);
    EXPECT_EQ(rect->bottom, 0);
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_EQ(editor->control(param::kInput)->getViewSize(), CRect(109, 25, 109, 25));
    EXPECT_EQ(editor->control(kTagDelayStrip)->getViewSize(), CRect(458, 34, 470, 59));
    editor->idle();
    effect.setParameter(param::kInput, 0.1f);
    editor->idle();
    // A press at the collapsed knob's corner followed by a 5 px move up must still raise Input
    // above 0.1.
    headlessHost(*editor->getFrame())->gesture({{{109, 25}, kLButton}, {{109, 20}, kLButton}, {{109, 20}, 0}});
    EXPECT_GT(effect.getParameter(param::kInput), 0.1f);
    EXPECT_EQ(renderEditor(effect).width, 0);
    editor->close();
    // Unhooks the lookup so later tests in the process do not inherit it.
    setBitmapResourceLookup(nullptr);
}

}  // namespace

}  // namespace corvane
