/*
 * Builds Corvane's panel from the layout table, mirrors the effect's parameters in the controls
 * and turns control edits into parameter changes or engine commands. open creates the frame and
 * views and then sets panelLive_. close clears panelLive_, waits for every PanelUse holder to
 * leave and only then deletes the frame. Each update method writes the digits, lamps, strips or
 * meter through echo, which does nothing while the panel is down. idle drives the clamp blink, the
 * end of the tempo display, the meter smoothing and the oscillator lamp.
 */
#include "plugin/editor/corvane_editor.h"

#include <cmath>
#include <map>
#include <thread>

#include "guikit/bitmap_controls.h"
#include "guikit/csplash_screen.h"
#include "plugin/editor/custom_controls.h"
#include "plugin/editor/tick_count.h"
#include "plugin/engine/parameters.h"
#include "plugin/resources/bitmap_resources.h"
#include "plugin/vstbase/audio_effect.h"

namespace corvane {

namespace {
const int kDigitTags[4] = {kTagDigit1, kTagDigit2, kTagDigit3, kTagDigit4};
// Digit values are frame indices 0..10, sent to the digit controls divided by 11.
constexpr float kDark = 10.0f;  // the digit frame with every segment off
}  // namespace

// Counts a method that may touch the views, so that close can wait for it to return before the
// frame and its views are deleted.
class CorvaneEditor::PanelUse {
public:
    explicit PanelUse(CorvaneEditor& editor) : editor_(editor) { editor_.panelUsers_.fetch_add(1); }
    ~PanelUse() { editor_.panelUsers_.fetch_sub(1); }
    PanelUse(const PanelUse&) = delete;
    PanelUse& operator=(const PanelUse&) = delete;

private:
    CorvaneEditor& editor_;
};

CorvaneEditor::CorvaneEditor(vstbase::AudioEffect* effect, EditorEffect& corvane)
    : AEffGUIEditor(effect), corvane_(corvane) {
    // Installs the plug-in's lookup only when none is set, so a lookup that is already installed
    // is kept.
    if (!guikit::bitmapResourceLookup()) guikit::setBitmapResourceLookup(corvaneBitmapResource);
    auto* rear = new guikit::CBitmap(kBmpRearPanel);
    // The editor rectangle takes the rear panel's size, in the order top, left, bottom, right.
    rect_ = {0, 0, std::int16_t(rear->getHeight()), std::int16_t(rear->getWidth())};
    rear->forget();
    // Sets the process-wide mode, so the knobs of every editor drag linearly unless Alt is held.
    setKnobMode(kLinearMode);
}

CorvaneEditor::~CorvaneEditor() { close(); }

guikit::CControl* CorvaneEditor::control(int tag) const {
    // Returns null while closed, so echo and the update methods are no-ops before open finishes or
    // once close begins.
    if (!panelLive_) return nullptr;
    // Linear search by tag; the first layout row with the tag wins.
    for (std::size_t i = 0; i < kLayout.size(); ++i)
        if (kLayout[i].tag == tag) return controls_[i];
    return nullptr;
}

guikit::CControl* CorvaneEditor::createView(const LayoutRow& row, guikit::CBitmap* bitmap) {
    guikit::CRect size(row.left, row.top, row.right, row.bottom);
    // Bitmap views take their size from the bitmap: its full width and the height of one frame. A
    // 40×400 bitmap with 10 frames gives a 40×40 view at the row's corner.
    if (bitmap && row.kind != ViewKind::SplashScreen)
        size = {row.left, row.top, row.left + bitmap->getWidth(), row.top + bitmap->getHeight() / row.frames};
    switch (row.kind) {
    case ViewKind::MovieBitmap:
        return new guikit::CMovieBitmap(size, this, row.tag, row.frames, row.frameHeight, bitmap, {});
    case ViewKind::AccelKnob:
        return new CAccelKnob(size, this, row.tag, row.frames, row.frameHeight, bitmap, {});
    case ViewKind::OnOffButton:
        return new guikit::COnOffButton(size, this, row.tag, bitmap);
    case ViewKind::ModeSwitch:
        // Kept so that takeModifierCode can read the switch's modifiers.
        return modeSwitch_ =
                   new CModeSwitch(size, this, row.tag, row.frames, row.frameHeight, kModeSwitchPositions, bitmap, {});
    case ViewKind::StepButton:
        // Slot 0 holds the numerator stepper and slot 1 the other stepper row. getStep reads them
        // by the same index.
        return steppers_[row.tag == kTagNumStepper ? 0 : 1] =
                   new CStepButton(size, this, row.tag, row.frameHeight, bitmap, {});
    case ViewKind::DragStrip:
        return new CDragStrip(size, this, row.tag);
    case ViewKind::SplashScreen:
        return new guikit::CSplashScreen(size, this, row.tag, bitmap,
                                         {kAboutDisplay[0], kAboutDisplay[1], kAboutDisplay[2], kAboutDisplay[3]}, {});
    }
    return nullptr;
}

vst2::IntPtr CorvaneEditor::open(void* parentWindow) {
    // A reopen closes first. If that close was deferred by a tracking gesture, frame_ is still set
    // and open refuses.
    if (frame_) close();
    if (frame_) return 0;  // still inside a mouse gesture of the old panel
    AEffGUIEditor::open(parentWindow);
    std::map<int, guikit::CBitmap*> bitmaps;
    // Each bitmap is loaded once and shared by every row that names it.
    for (int id : kOpenBitmapOrder) bitmaps[id] = new guikit::CBitmap(id);

    guikit::CBitmap* front = bitmaps[kBmpFrontPanel];
    frame_ = new guikit::CFrame({0, 0, front->getWidth(), front->getHeight()}, parentWindow, this);
    frame_->setBackground(front);

    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const LayoutRow& row = kLayout[i];
        // Rows without a bitmap pass null, and createView then uses the row's own rectangle.
        guikit::CControl* view = createView(row, row.bitmap == kNoBitmap ? nullptr : bitmaps[row.bitmap]);
        frame_->addView(view);
        controls_[i] = view;
        switch (row.kind) {
        case ViewKind::AccelKnob:
            view->setValue(effect_->getParameter(row.tag));
            view->setDefaultValue(kParameters[row.tag].defaultValue);
            break;
        case ViewKind::OnOffButton:
        case ViewKind::ModeSwitch:
            view->setValue(effect_->getParameter(row.tag));
            break;
        case ViewKind::DragStrip:
            view->setValue(stripValue());
            break;
        default:
            // The other displays start at 0, except the bypass lamp, which is lit while power is
            // 0.
            view->setValue(row.tag == kTagBypassLamp ? 1.0f - effect_->getParameter(param::kPower) : 0.0f);
            break;
        }
    }
    for (auto& [id, bitmap] : bitmaps) bitmap->forget();  // the views hold what they use
    if (!frame_->isOpen()) {                              // no window could be made in that parent (no display)
        close();
        return 0;
    }
    // Set only after every view exists, so control() never hands out a view of a half-built panel.
    panelLive_ = true;

    updateRatioDisplay();
    updateDelayDisplay();
    updateModeLamps();
    return 1;
}

void CorvaneEditor::close() {
    // Cleared first so that new PanelUse holders see a dead panel. The loop then waits for those
    // already inside before the frame is deleted.
    panelLive_ = false;
    while (panelUsers_.load() > 0) std::this_thread::yield();
    AEffGUIEditor::close();
    // The view pointers are cleared whether or not the base close deleted the frame; panelLive_
    // stays false either way.
    controls_.fill(nullptr);
    modeSwitch_ = nullptr;
    steppers_.fill(nullptr);
}

void CorvaneEditor::echo(int tag, float value) {
    if (guikit::CControl* c = control(tag)) c->setValue(value);
}

// Takes a parameter index or a display tag. For parameters it echoes the effect's stored value,
// not `value`, so each control shows what the effect kept.
void CorvaneEditor::setParameter(int index, float value) {
    PanelUse use(*this);
    if (!panelLive_) return;
    switch (index) {
    case param::kDlyTime:
        // In delay mode the digits show the new delay; in clock mode they keep the ratio.
        if (effect_->getParameter(param::kDlyClk) == 0.0f) updateDelayDisplay();
        updateDelayStrips();  // in clock mode the delay follows a new tempo
        break;
    case param::kDlyClk:
        echo(param::kDlyClk, effect_->getParameter(param::kDlyClk));
        updateDelayStrips();  // the strips change from delay time to tempo or back
        break;
    case param::kHiCut:
    case param::kRptInf:
        echo(index, effect_->getParameter(index));
        updateModeLamps();
        break;
    case param::kPower:
        echo(param::kPower, effect_->getParameter(param::kPower));
        echo(kTagBypassLamp, 1.0f - effect_->getParameter(param::kPower));
        break;
    case param::kNum:
    case param::kDen:
        updateRatioDisplay();
        break;
    case kTagOscLamp:
        // The oscillator lamp is not a parameter, so its value is echoed as given.
        echo(kTagOscLamp, value);
        break;
    default:
        // Any other index outside the parameter range is ignored.
        if (index >= 0 && index < param::kNumParams) echo(index, effect_->getParameter(index));
        break;
    }
}

void CorvaneEditor::setBothStrips(float value) {
    echo(kTagDelayStrip, value);
    echo(kTagTempoStrip, value);
}

// A click on a strip sends its value before any movement, so the strips
// always hold the value of the current mode: the tempo in clock mode, the
// delay time otherwise.
float CorvaneEditor::stripValue() const {
    // The strips work on square roots: a tempo of 100 gives sqrt(0.25) = 0.5, and so does a delay
    // time of 0.25.
    return effect_->getParameter(param::kDlyClk) != 0.0f ? std::sqrt(corvane_.getTempo() / 400.0f)
                                                         : std::sqrt(effect_->getParameter(param::kDlyTime));
}

void CorvaneEditor::updateDelayStrips() {
    PanelUse use(*this);
    setBothStrips(stripValue());
}

void CorvaneEditor::valueChanged(guikit::CDrawContext* context, guikit::CControl* c) {
    const int tag = c->getTag();
    const float value = c->getValue();
    switch (tag) {
    case param::kDlyClk:
        effect_->setParameterAutomated(param::kDlyClk, value);  // its echo sets the strips for the mode the effect kept
        c->update(context);
        break;
    case kTagNumStepper:
    case kTagDenStepper:
        // Any stepper click ends the tempo display.
        corvane_.clearTempoShown();
        // Steppers act only while kRptInf is 0. Otherwise the click is dropped and the stepper is
        // not redrawn.
        if (effect_->getParameter(param::kRptInf) == 0.0f) {
            if (tag == kTagNumStepper)
                corvane_.stepNumOrDecrease(value);
            else
                corvane_.stepDenOrIncrease(value);
            c->update(context);
        }
        break;
    case kTagDelayStrip:
    case kTagTempoStrip:
        dragStripChanged(context, c);
        break;
    default:
        // Tags past the parameters are the editor's own controls, so they are set on the effect
        // without host automation.
        if (tag < param::kNumParams)
            effect_->setParameterAutomated(tag, value);
        else
            effect_->setParameter(tag, value);
        c->update(context);
        break;
    }
}

void CorvaneEditor::dragStripChanged(guikit::CDrawContext* context, guikit::CControl* strip) {
    if (effect_->getParameter(param::kRptInf) != 0.0f) {
        strip->setValue(stripValue());  // refused while the loop is frozen
        return;
    }
    const float value = strip->getValue();
    // Squares the strip value, the inverse of stripValue: 0.5 becomes 0.25.
    float v = value * value;
    if (effect_->getParameter(param::kDlyClk) == 0.0f) {
        // Clamped into the delay range before it is stored.
        v = std::fmin(std::fmax(v, kDlyTimeMin), kDlyTimeMax);
        effect_->setParameterAutomated(param::kDlyTime, v);
    } else {
        corvane_.setTempoFromEditor(v);
    }
    // The effect's echo set both strips to the value it stored; they keep the
    // dragged value, which the gesture goes on from.
    setBothStrips(value);
    strip->update(context);
}

int CorvaneEditor::takeModifierCode() {
    PanelUse use(*this);
    // exchange(0) hands the modifiers over once; a second call before another click returns 0.
    return panelLive_ && modeSwitch_ ? modeSwitch_->modifierCode.exchange(0) : 0;
}

float CorvaneEditor::getStep(int stepper) {
    PanelUse use(*this);
    const CStepButton* button = stepper == 0 ? steppers_[0] : steppers_[1];
    // Falls back to a step of 1 while the panel is down or the stepper is missing.
    return panelLive_ && button ? button->getStep() : 1.0f;
}

// ---- Status displays ----

void CorvaneEditor::updateDelayDisplay() {
    PanelUse use(*this);
    // In clock mode the digits belong to the ratio unless the tempo is being shown.
    if (effect_->getParameter(param::kDlyClk) != 0.0f && !corvane_.tempoShown()) return;
    const int n = corvane_.getDisplayDelay(false);
    shownNumber = n;
    int r = n;
    int digits[4];
    const int weights[3] = {1000, 100, 10};
    for (int k = 0; k < 3; ++k) {
        // Leading zeros stay dark: 42 gives dark, dark, 4, 2, and 1050 gives 1, 0, 5, 0.
        if (n < weights[k]) {
            digits[k] = int(kDark);
        } else {
            digits[k] = r / weights[k];
            r -= digits[k] * weights[k];
        }
    }
    digits[3] = r;
    // Writes nothing unless all four digit controls exist.
    for (int tag : kDigitTags)
        if (!control(tag)) return;
    for (int k = 0; k < 4; ++k) echo(kDigitTags[k], float(digits[k]) / 11.0f);
}

void CorvaneEditor::updateRatioDisplay() {
    PanelUse use(*this);
    // The ratio belongs to clock mode: in delay mode the digits show the delay
    // whatever asks for the ratio (a change of Num, Den or the program).
    if (corvane_.tempoShown() || effect_->getParameter(param::kDlyClk) == 0.0f) {
        updateDelayDisplay();
        return;
    }
    float num = effect_->getParameter(param::kNumeratorValue);
    float den = effect_->getParameter(param::kDenominatorValue);
    // Splits den into tens and units: 16 gives 1 and 6, and a den below 10 shows a dark tens
    // digit.
    float tens = std::floor(den / 10.0f);
    // In the dark phase of the clamp blink every digit goes dark. With den 110 and tens 10, the
    // units are 110 - 100 = 10, which is the dark frame.
    if (corvane_.delayClamped() && blinkBlank) {
        num = kDark;
        den = 110.0f;
        tens = kDark;
    }
    echo(kTagDigit1, num / 11.0f);
    // Digit 2 stays dark between the numerator and the denominator.
    echo(kTagDigit2, kDark / 11.0f);
    echo(kTagDigit3, (den < 10.0f ? kDark : tens) / 11.0f);
    echo(kTagDigit4, (den - 10.0f * tens) / 11.0f);
}

void CorvaneEditor::updateModeLamps() {
    PanelUse use(*this);
    const float clock = corvane_.getClockLed() ? 1.0f : 0.0f;
    // Packs three lamps into one value over 7, with weights clock 4, kRptInf 2 and kHiCut 1. Clock
    // and kHiCut at 1 with kRptInf at 0 give 5/7.
    echo(kTagLamps,
         (4.0f * clock + 2.0f * effect_->getParameter(param::kRptInf) + effect_->getParameter(param::kHiCut)) / 7.0f);
}

void CorvaneEditor::setMeterLevel(float level) {
    PanelUse use(*this);
    float v = -1.0f;
    if (level > 0.0f) {  // (a negative or NaN level shows as silence)
        // Maps the level to a log scale: a level of 1 or more shows full, e^-1.5 (about 0.22)
        // shows half, and e^-3 (about 0.05) or less shows empty.
        v = std::log(level) * 0.33333334f;
        if (v > 0.0f) v = 0.0f;
        if (v < -1.0f) v = -1.0f;
    }
    echo(kTagMeter, v + 1.0f);
}

void CorvaneEditor::idle() {
    const std::uint32_t now = tickCount();
    // The clamp blink belongs to the ratio digits: in delay mode they show the delay.
    if (effect_->getParameter(param::kDlyClk) != 0.0f && corvane_.delayClamped() &&
        std::int32_t(now - blinkSince.load()) >= 500) {
        blinkSince = now;
        blinkBlank = !blinkBlank;
        updateRatioDisplay();
    }
    // The tempo display ends once more than 1000 ticks have passed, and the ratio is redrawn.
    if (corvane_.tempoShown() && std::int32_t(now - tempoShownSince.load()) > 1000) {
        corvane_.clearTempoShown();
        updateRatioDisplay();
    }
    AEffGUIEditor::idle();
    // Refreshes the digits at each idle. In clock mode this returns at once unless the tempo is
    // shown.
    updateDelayDisplay();
    echo(kTagOscLamp, std::sin(corvane_.getLfoDisplayPhase()) * 0.5f + 0.5f);
    updateModeLamps();
    const float peak = corvane_.getEnvelopePeak();
    // The meter jumps up to a new peak at once and falls by keeping 15% of its old level per idle:
    // from 1.0 with silence it shows 0.15, then 0.0225.
    if (peak >= meterLevel)
        meterLevel = peak;
    else
        meterLevel = 0.85f * peak + 0.15f * meterLevel;
    setMeterLevel(meterLevel);
    // Reset after reading, so the next idle sees only the peak reached since now.
    corvane_.resetEnvelopePeak();
}

}  // namespace corvane
