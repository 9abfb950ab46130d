// The editor's own controls driven by scripted gestures: the accelerated
// knob drag and its fine mode, the default and circular modes, the stepper
// steps and the switch's modifier codes.
#include <cmath>

#include "plugin/engine/parameters.h"
#include "tests/plugin/editor/editor_fixture.h"

namespace corvane {

namespace {

using namespace guikit;

using CustomControls = EditorTest;

// Every case starts from 0.5. Single-pixel moves give 0.001 per pixel up and 0.0005 sideways, so
// vertical movement counts twice. Ten 10 px moves reach 0.83 where a hundred single pixels reach
// 0.6, so larger moves add more per pixel.
TEST_F(CustomControls, KnobDragIsAcceleratedAndCountsVerticalMovementTwice) {
    const struct {
        const char* what;
        int dx, dy, moves, buttons;
        float expected;
    } cases[] = {
        {"100 x 1 px up", 0, -1, 100, kLButton, 0.6f},
        {"10 x 10 px up", 0, -10, 10, kLButton, 0.83f},
        {"1 px right", 1, 0, 1, kLButton, 0.5005f},
        {"1 px left", -1, 0, 1, kLButton, 0.4995f},
        {"1 px down (truncated toward zero)", 0, 1, 1, kLButton, 0.4985f},
        {"Shift from the click: 1 px up", 0, -1, 1, kLButton | kShift, 0.50025f},
    };
    for (const auto& c : cases) {
        effect_->setParameter(param::kInput, 0.5f);
        drag(param::kInput, c.dx, c.dy, c.moves, c.buttons);
        EXPECT_NEAR(effect_->getParameter(param::kInput), c.expected, 2e-6) << c.what;
        EXPECT_EQ(control(param::kInput)->getValue(), effect_->getParameter(param::kInput)) << c.what;
    }
}

// Three 1 px moves up: one begin/end pair brackets the drag, the first value sent is the unchanged
// 0.5, and the last is 0.5 + 3 × 0.001 = 0.503, all for Mix.
TEST_F(CustomControls, KnobDragIsBracketedAndAutomated) {
    effect_->setParameter(param::kMix, 0.5f);
    drag(param::kMix, 0, -1, 3);
    ASSERT_GE(calls_.size(), 3u);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit), 1u);
    EXPECT_EQ(count(vst2::audioMasterEndEdit), 1u);
    const auto sent = automated();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (Automation{param::kMix, 0.5f}));  // the unchanged value first
    EXPECT_NEAR(sent.back().value, 0.503f, 1e-6);
    for (const Automation& a : sent) EXPECT_EQ(a.index, param::kMix);
}

TEST_F(CustomControls, ShiftDuringTheDragChangesTheScaleWithoutAJump) {
    effect_->setParameter(param::kInput, 0.5f);
    const CPoint c = centre(param::kInput);
    std::vector<MouseState> states{{c, kLButton}};
    // Adds dy to the last state's y, so each point is relative to the one before.
    auto move = [&](int dy, int buttons) { states.push_back({{c.x, states.back().where.y + dy}, buttons}); };
    for (int i = 0; i < 10; ++i) move(-1, kLButton);  // +0.001 each
    move(0, kLButton | kShift);                       // fine: 1/5000
    for (int i = 0; i < 4; ++i) move(-1, kLButton | kShift);
    move(0, kLButton);  // back to 1/1000
    move(-1, kLButton);
    states.push_back({states.back().where, 0});
    gesture(states);
    const auto sent = automated();
    // Switching Shift on or off without moving must not make the value jump, so no two successive
    // values sent may differ by more than one coarse step.
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_LE(std::fabs(sent[i].value - sent[i - 1].value), 0.0010001f) << i;
    // Ten coarse pixels give 0.010, four fine ones give 4 × 0.0002 = 0.0008, and the last coarse
    // pixel gives 0.001.
    EXPECT_NEAR(effect_->getParameter(param::kInput), 0.5f + 0.010f + 0.0008f + 0.001f, 2e-6);
}

// Starting from 0.9, the pointer climbs 100 px above the centre, far past 1, then comes back 10
// px. The overshoot is not yet undone, so the value stays at 1.
TEST_F(CustomControls, DraggingPastALimitMustBeUndoneBeforeTheValueMovesBack) {
    effect_->setParameter(param::kOutput, 0.9f);
    const CPoint c = centre(param::kOutput);
    std::vector<MouseState> states{{c, kLButton}};
    for (int i = 0; i < 10; ++i) states.push_back({{c.x, c.y - 10 * (i + 1)}, kLButton});  // far past 1
    states.push_back({{c.x, c.y - 90}, kLButton});                                         // one step back
    states.push_back({states.back().where, 0});
    gesture(states);
    EXPECT_EQ(effect_->getParameter(param::kOutput), 1.0f);
}

// A Control-click sends the default once, with no begin/end bracket. The defaults differ per knob:
// 0.5 for Input and Waveform, 0 for Feedback and Depth.
TEST_F(CustomControls, ControlClickRestoresTheKnobDefaultWithoutEditBracket) {
    const struct {
        int tag;
        float before, expected;
    } cases[] = {{param::kInput, 0.3f, 0.5f},
                 {param::kFbck, 0.3f, 0.0f},
                 {param::kDepth, 0.7f, 0.0f},
                 {param::kWaveform, 0.1f, 0.5f}};
    for (const auto& c : cases) {
        effect_->setParameter(c.tag, c.before);
        calls_.clear();
        click(c.tag, kLButton | kControl);
        EXPECT_EQ(automated(), (std::vector<Automation>{{c.tag, c.expected}})) << c.tag;
        EXPECT_EQ(effect_->getParameter(c.tag), c.expected);
        EXPECT_EQ(count(vst2::audioMasterBeginEdit), 0u);
    }
    // A Control-click on a knob already at its default must make no host call at all.
    calls_.clear();
    click(param::kInput, kLButton | kControl);  // already at its default
    EXPECT_TRUE(calls_.empty());
}

// The knob is 36 by 36, so each point lies on its edge at a known angle around the centre. The
// move from lower right to lower left would jump from 1 to 0, so the value is held at 1, and the
// left point is still refused.
TEST_F(CustomControls, AltDragFollowsTheAngleAndStopsAtTheEndItCameFrom) {
    effect_->setParameter(param::kRate, 0.5f);
    const CRect r = control(param::kRate)->getViewSize();  // 36 by 36: the centre is 18, 18 from the corner
    auto at = [&](int x, int y) { return CPoint(r.left + x, r.top + y); };
    gesture({{at(18, 0), kLButton | kAlt},   // top: 0.5
             {at(36, 18), kLButton | kAlt},  // right: 5/6
             {at(36, 36), kLButton | kAlt},  // lower right: 1
             {at(0, 36), kLButton | kAlt},   // lower left: a jump to 0
             {at(0, 18), kLButton | kAlt},   // left: still too far from 1
             {at(0, 18), 0}});
    const auto sent = automated();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_NEAR(sent[1].value, 5.0f / 6, 1e-5);
    EXPECT_EQ(sent[2].value, 1.0f);
    EXPECT_EQ(effect_->getParameter(param::kRate), 1.0f);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit), 1u);
    EXPECT_EQ(count(vst2::audioMasterEndEdit), 1u);
}

// The host's knob mode picks linear or circular, and Alt swaps it. A press at the top centre then
// 1 px up from 0.2 gives 0.201 in linear mode, while circular mode takes the angle of the top,
// 0.5.
TEST_F(CustomControls, AltSwapsTheKnobModeTheHostChose) {
    const struct {
        int knobMode;
        bool alt;
        bool linear;
    } cases[] = {{kLinearMode, false, true},
                 {kLinearMode, true, false},
                 {kCircularMode, false, false},
                 {kCircularMode, true, true}};
    for (const auto& c : cases) {
        effect_->dispatcher(vst2::effSetEditKnobMode, 0, c.knobMode, nullptr, 0.0f);
        effect_->setParameter(param::kRate, 0.2f);
        const CRect r = control(param::kRate)->getViewSize();
        const int buttons = kLButton | (c.alt ? kAlt : 0);
        gesture({{{r.left + 18, r.top}, buttons}, {{r.left + 18, r.top - 1}, buttons}, {{r.left + 18, r.top - 1}, 0}});
        EXPECT_NEAR(effect_->getParameter(param::kRate), c.linear ? 0.201f : 0.5f, 1e-5) << c.knobMode << c.alt;
    }
}

// Each case starts from 1000 ms in delay mode. The numerator stepper lowers the delay and the
// denominator stepper raises it: by 1 ms plainly, 10 with Shift, 100 with Control or with both.
// The stepper is back at 0 after the click, and each click is one bracketed edit.
TEST_F(CustomControls, StepperStepDependsOnTheModifiersOfEachClick) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    const struct {
        int tag, buttons;
        float step;
        int delayMs;  // from 1000 ms
    } cases[] = {
        {kTagNumStepper, kLButton, 1, 999},
        {kTagNumStepper, kLButton | kShift, 10, 990},
        {kTagNumStepper, kLButton | kControl, 100, 900},
        {kTagDenStepper, kLButton | kShift | kControl, 100, 1100},
        {kTagDenStepper, kLButton, 1, 1001},
    };
    for (const auto& c : cases) {
        effect_->setParameter(param::kDlyTime, delayTimeValue(1000));
        calls_.clear();
        click(c.tag, c.buttons);
        EXPECT_EQ(effect_->getParameter(param::kDlyTime), delayTimeValue(c.delayMs)) << c.delayMs;
        EXPECT_EQ(control(c.tag)->getValue(), 0.0f);
        EXPECT_EQ(count(vst2::audioMasterBeginEdit), 1u);
    }
}

// Coming back onto the stepper while the button is held counts a second step, giving 1000 + 2 =
// 1002 ms. kLastDenStep is 0 after the release.
TEST_F(CustomControls, StepperSendsOneWhileThePointerIsOnItAndZeroAtTheEnd) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    effect_->setParameter(param::kDlyTime, delayTimeValue(1000));
    const CPoint c = centre(kTagDenStepper);
    // On, off (well outside), on again, release: two steps up.
    gesture({{c, kLButton}, {{c.x, c.y + 40}, kLButton}, {c, kLButton}, {c, kLButton}, {c, 0}});
    EXPECT_EQ(effect_->getParameter(param::kLastDenStep), 0.0f);
    EXPECT_EQ(effect_->getParameter(param::kDlyTime), delayTimeValue(1002));
}

// For each stepper, the hook reads its parameter at every host idle call during the gesture and
// requires the other stepper's parameter to stay 0. The values read must be 1, 1, 1, 0, 1, and the
// parameter falls to 0 after the release.
TEST_F(CustomControls, HostReadsTheHeldStepperValueWhileThePointerIsOnIt) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    effect_->setParameter(param::kDlyTime, delayTimeValue(1000));
    for (int tag : {kTagNumStepper, kTagDenStepper}) {
        const int other = tag == kTagNumStepper ? param::kLastDenStep : param::kLastNumStep;
        std::vector<float> seen;
        onHostCall_ = [&](int opcode) {
            if (opcode != vst2::audioMasterIdle) return;
            seen.push_back(effect_->getParameter(tag));
            EXPECT_EQ(effect_->getParameter(other), 0.0f) << tag;
        };
        const CPoint c = centre(tag);
        // Held on it, moved off, back on, released.
        gesture({{c, kLButton}, {c, kLButton}, {{c.x, c.y + 40}, kLButton}, {c, kLButton}, {c, 0}});
        onHostCall_ = nullptr;
        EXPECT_EQ(seen, (std::vector<float>{1, 1, 1, 0, 1})) << tag;
        EXPECT_EQ(effect_->getParameter(tag), 0.0f) << tag;
    }
}

// The modifiers of a click choose the search of the next switch to clock
// mode, whoever makes it, and only of that one: with 740 ms and 5/4 (2500 ms)
// at 120 BPM, Shift finds 3/8 (750 ms), Alt the numerator 1 over 4 (500 ms),
// none or both keep 5/4.
TEST_F(CustomControls, SwitchClickChoosesTheSearchOfTheNextSwitchToTheClock) {
    // Each case sets 740 ms and the ratio choices in delay mode, clicks the switch, then lets the
    // host switch to clock mode.
    const struct {
        int buttons;
        float num, den;
    } cases[] = {{kLButton, 5, 4},
                 {kLButton | kShift, 3, 8},
                 {kLButton | kAlt, 1, 4},
                 {kLButton | kShift | kAlt, 5, 4},
                 {kRButton | kShift, 3, 8}};  // a click the switch ignores still chooses
    const CRect r = control(param::kDlyClk)->getViewSize();
    for (const auto& c : cases) {
        effect_->setParameter(param::kDlyClk, 0.0f);
        effect_->setParameter(param::kDlyTime, delayTimeValue(740));
        effect_->setParameter(param::kNum, choiceValue(param::kNum, 2));
        effect_->setParameter(param::kDen, choiceValue(param::kDen, 3));
        // The left side is the switch's delay position, so the click changes no parameter and only
        // chooses the search.
        gesture({{{r.left + 1, r.top + 5}, c.buttons}});  // the left position: no change
        effect_->setParameter(param::kDlyClk, 1.0f);      // the host switches
        EXPECT_EQ(effect_->getParameter(param::kNumeratorValue), c.num) << c.buttons;
        EXPECT_EQ(effect_->getParameter(param::kDenominatorValue), c.den) << c.buttons;

        // Repeats the switch with no click in between. The ratio stays 5/4, so a click's choice
        // serves one switch only.
        effect_->setParameter(param::kDlyClk, 0.0f);
        effect_->setParameter(param::kNum, choiceValue(param::kNum, 2));
        effect_->setParameter(param::kDen, choiceValue(param::kDen, 3));
        effect_->setParameter(param::kDlyClk, 1.0f);  // no click since: no search
        EXPECT_EQ(effect_->getParameter(param::kNumeratorValue), 5.0f) << c.buttons;
        EXPECT_EQ(effect_->getParameter(param::kDenominatorValue), 4.0f) << c.buttons;
    }
}

// Here the click itself switches to clock on the switch's right side, so the same click both
// chooses the search and uses it.
TEST_F(CustomControls, ShiftClickToClockModeSearchesTheNearestRatio) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    effect_->setParameter(param::kDlyTime, delayTimeValue(740));
    const CRect r = control(param::kDlyClk)->getViewSize();
    gesture({{{r.right - 1, r.top + 5}, kLButton | kShift}});
    EXPECT_EQ(effect_->getParameter(param::kDlyClk), 1.0f);
    EXPECT_EQ(effect_->getParameter(param::kNumeratorValue), 3.0f);
    EXPECT_EQ(effect_->getParameter(param::kDenominatorValue), 8.0f);
    // Consumed: switched off and on again the clock keeps the ratio.
    effect_->setParameter(param::kDlyClk, 0.0f);
    // The 2000 ms set in between leaves the ratio at 3/8, since no search is pending.
    effect_->setParameter(param::kDlyTime, delayTimeValue(2000));
    effect_->setParameter(param::kDlyClk, 1.0f);
    EXPECT_EQ(effect_->getParameter(param::kNumeratorValue), 3.0f);
    EXPECT_EQ(effect_->getParameter(param::kDenominatorValue), 8.0f);
}

// A Control-click on the switch sends its default 0.5 and chooses no search. The effect ignores
// the value, and the next switch to clock leaves the ratio as it was.
TEST_F(CustomControls, SwitchControlClickSendsTheDefaultWithCodeZero) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    calls_.clear();
    click(param::kDlyClk, kLButton | kControl);
    EXPECT_EQ(automated(), (std::vector<Automation>{{param::kDlyClk, 0.5f}}));
    EXPECT_EQ(effect_->getParameter(param::kDlyClk), 0.0f);  // the effect ignores 0.5
    const float num = effect_->getParameter(param::kNumeratorValue),
                den = effect_->getParameter(param::kDenominatorValue);
    effect_->setParameter(param::kDlyClk, 1.0f);  // the Control-click chose no search
    EXPECT_EQ(effect_->getParameter(param::kNumeratorValue), num);
    EXPECT_EQ(effect_->getParameter(param::kDenominatorValue), den);
}

}  // namespace

}  // namespace corvane
