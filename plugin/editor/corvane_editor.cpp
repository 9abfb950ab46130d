#include "plugin/editor/corvane_editor.h"

#include <cmath>
#include <map>

#include "guikit/bitmap_controls.h"
#include "guikit/csplash_screen.h"
#include "plugin/editor/custom_controls.h"
#include "plugin/engine/parameters.h"
#include "plugin/resources/bitmap_resources.h"

namespace corvane {

namespace {
const int kDigitTags[4] = {kTagDigit1, kTagDigit2, kTagDigit3, kTagDigit4};
constexpr float kDark = 10.0f;  // the digit frame with every segment off
}  // namespace

CorvaneEditor::CorvaneEditor(EditorController& controller) : AEffGUIEditor(controller) {
    if (!guikit::bitmapResourceLookup()) guikit::setBitmapResourceLookup(corvaneBitmapResource);
    auto* rear = new guikit::CBitmap(kBmpRearPanel);
    rect_ = {0, 0, rear->getWidth(), rear->getHeight()};
    rear->forget();
    setKnobMode(kLinearMode);
}

CorvaneEditor::~CorvaneEditor() { close(); }

guikit::CControl* CorvaneEditor::control(int tag) const {
    for (std::size_t i = 0; i < kLayout.size(); ++i)
        if (kLayout[i].tag == tag) return controls_[i];
    return nullptr;
}

guikit::CControl* CorvaneEditor::createView(const LayoutRow& row, guikit::CBitmap* bitmap) {
    guikit::CRect size(row.left, row.top, row.right, row.bottom);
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
        return new CModeSwitch(size, this, row.tag, row.frames, row.frameHeight, kModeSwitchPositions, bitmap, {},
                               [this](int selector) { controller_.setClockSearch(selector); });
    case ViewKind::StepButton:
        return new CStepButton(size, this, row.tag, row.frameHeight, bitmap, {});
    case ViewKind::DragStrip:
        return new CDragStrip(size, this, row.tag);
    case ViewKind::SplashScreen:
        return new guikit::CSplashScreen(size, this, row.tag, bitmap,
                                         {kAboutDisplay[0], kAboutDisplay[1], kAboutDisplay[2], kAboutDisplay[3]}, {});
    }
    return nullptr;
}

bool CorvaneEditor::open(void* parentWindow) {
    if (frame_) close();
    if (frame_) return false;  // still inside a mouse gesture of the old panel
    AEffGUIEditor::open(parentWindow);
    std::map<int, guikit::CBitmap*> bitmaps;
    for (int id : kOpenBitmapOrder) bitmaps[id] = new guikit::CBitmap(id);

    guikit::CBitmap* front = bitmaps[kBmpFrontPanel];
    frame_ = new guikit::CFrame({0, 0, front->getWidth(), front->getHeight()}, parentWindow, this);
    frame_->setBackground(front);

    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const LayoutRow& row = kLayout[i];
        guikit::CControl* view = createView(row, row.bitmap == kNoBitmap ? nullptr : bitmaps[row.bitmap]);
        frame_->addView(view);
        controls_[i] = view;
        switch (row.kind) {
        case ViewKind::AccelKnob:
            view->setValue(controller_.parameter(row.tag));
            view->setDefaultValue(kParameters[row.tag].defaultValue);
            break;
        case ViewKind::OnOffButton:
        case ViewKind::ModeSwitch:
            view->setValue(controller_.parameter(row.tag));
            break;
        case ViewKind::DragStrip:
            view->setValue(stripValue());
            break;
        default:
            view->setValue(row.tag == kTagBypassLamp ? 1.0f - controller_.parameter(param::kPower) : 0.0f);
            break;
        }
    }
    for (auto& [id, bitmap] : bitmaps) bitmap->forget();  // the views hold what they use
    if (!frame_->isOpen()) {                              // no window could be made in that parent (no display)
        close();
        return false;
    }
    controller_.setListener(this);

    updateRatioDisplay();
    updateDelayDisplay();
    updateModeLamps();
    return true;
}

// The editor lets go of its controls at once; a frame still tracking a
// gesture goes at the next idle.
void CorvaneEditor::close() {
    controller_.setListener(nullptr);
    controller_.setClockSearch(0);  // a click of the switch is forgotten with the panel
    AEffGUIEditor::close();
    controls_.fill(nullptr);
}

void CorvaneEditor::echo(int tag, float value) {
    if (guikit::CControl* c = control(tag)) c->setValue(value);
}

void CorvaneEditor::parameterChanged(int index) {
    switch (index) {
    case param::kDlyTime:
        if (controller_.parameter(param::kDlyClk) == 0.0f) updateDelayDisplay();
        updateDelayStrips();  // in clock mode the delay follows a new tempo
        break;
    case param::kDlyx2:
        echo(param::kDlyx2, controller_.parameter(param::kDlyx2));
        updateDelayDisplay();  // the tape speed scales the delay shown
        break;
    case param::kDlyClk:
        echo(param::kDlyClk, controller_.parameter(param::kDlyClk));
        updateDelayStrips();  // the strips change from delay time to tempo or back
        break;
    case param::kHiCut:
    case param::kRptInf:
        echo(index, controller_.parameter(index));
        updateModeLamps();
        break;
    case param::kPower:
        echo(param::kPower, controller_.parameter(param::kPower));
        echo(kTagBypassLamp, 1.0f - controller_.parameter(param::kPower));
        break;
    case param::kNum:
    case param::kDen:
        updateRatioDisplay();
        break;
    default:
        echo(index, controller_.parameter(index));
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
    return controller_.parameter(param::kDlyClk) != 0.0f ? std::sqrt(controller_.readout().tempo / 400.0f)
                                                         : std::sqrt(controller_.parameter(param::kDlyTime));
}

void CorvaneEditor::updateDelayStrips() { setBothStrips(stripValue()); }

void CorvaneEditor::valueChanged(guikit::CDrawContext* context, guikit::CControl* c) {
    const int tag = c->getTag();
    switch (tag) {
    case param::kDlyClk:
        controller_.performEdit(param::kDlyClk, c->getValue());  // its echo sets the strips for the mode kept
        c->update(context);
        break;
    case kTagNumStepper:
    case kTagDenStepper:
        stepperClicked(context, c);
        break;
    case kTagDelayStrip:
    case kTagTempoStrip:
        dragStripChanged(context, c);
        break;
    default:
        if (tag < param::kNumParams) controller_.performEdit(tag, c->getValue());
        c->update(context);
        break;
    }
}

void CorvaneEditor::stepperClicked(guikit::CDrawContext* context, guikit::CControl* stepper) {
    controller_.endTempoDisplay();
    if (controller_.parameter(param::kRptInf) != 0.0f) return;
    const bool numerator = stepper->getTag() == kTagNumStepper;
    const int step = static_cast<int>(static_cast<CStepButton*>(stepper)->getStep());
    controller_.step(numerator ? EditorController::kNumOrDecrease : EditorController::kDenOrIncrease,
                     stepper->getValue(), step);
    stepper->update(context);
}

void CorvaneEditor::dragStripChanged(guikit::CDrawContext* context, guikit::CControl* strip) {
    if (controller_.parameter(param::kRptInf) != 0.0f) {
        strip->setValue(stripValue());  // refused while the loop is frozen
        return;
    }
    const float value = strip->getValue();
    float v = value * value;
    if (controller_.parameter(param::kDlyClk) == 0.0f) {
        v = std::fmin(std::fmax(v, kDlyTimeMin), kDlyTimeMax);
        controller_.performEdit(param::kDlyTime, v);
    } else {
        controller_.setTempo(v);
    }
    // The echo set both strips to the value the plug-in stored; they keep
    // the dragged value, which the gesture goes on from.
    setBothStrips(value);
    strip->update(context);
}

// ---- Status displays ----

void CorvaneEditor::updateDelayDisplay() {
    const Readout readout = controller_.readout();
    if (controller_.parameter(param::kDlyClk) != 0.0f && !readout.tempoShown) return;
    const int n = readout.number;
    shownNumber = n;
    int r = n;
    int digits[4];
    const int weights[3] = {1000, 100, 10};
    for (int k = 0; k < 3; ++k) {
        if (n < weights[k]) {
            digits[k] = static_cast<int>(kDark);
        } else {
            digits[k] = r / weights[k];
            r -= digits[k] * weights[k];
        }
    }
    digits[3] = r;
    for (int tag : kDigitTags)
        if (!control(tag)) return;
    for (int k = 0; k < 4; ++k) echo(kDigitTags[k], static_cast<float>(digits[k]) / 11.0f);
}

void CorvaneEditor::updateRatioDisplay() {
    const Readout readout = controller_.readout();
    // The ratio belongs to clock mode: in delay mode the digits show the delay
    // whatever asks for the ratio (a change of Num, Den or the program).
    if (readout.tempoShown || controller_.parameter(param::kDlyClk) == 0.0f) {
        updateDelayDisplay();
        return;
    }
    float num = readout.numerator;
    float den = readout.denominator;
    float tens = std::floor(den / 10.0f);
    if (readout.dark) {
        num = kDark;
        den = 110.0f;
        tens = kDark;
    }
    echo(kTagDigit1, num / 11.0f);
    echo(kTagDigit2, kDark / 11.0f);
    echo(kTagDigit3, (den < 10.0f ? kDark : tens) / 11.0f);
    echo(kTagDigit4, (den - 10.0f * tens) / 11.0f);
}

void CorvaneEditor::updateModeLamps() {
    const float clock = controller_.takeClockPulse() ? 1.0f : 0.0f;
    echo(kTagLamps,
         (4.0f * clock + 2.0f * controller_.parameter(param::kRptInf) + controller_.parameter(param::kHiCut)) / 7.0f);
}

void CorvaneEditor::setMeterLevel(float level) {
    float v = -1.0f;
    if (level > 0.0f) {  // (a negative or NaN level shows as silence)
        v = std::log(level) * 0.33333334f;
        if (v > 0.0f) v = 0.0f;
        if (v < -1.0f) v = -1.0f;
    }
    echo(kTagMeter, v + 1.0f);
}

// What changed elsewhere is shown first; the readout's timed changes are
// drawn by this idle, what it feeds afterwards (readout, lamps, level) by the
// next one.
void CorvaneEditor::idle() {
    controller_.poll();
    if (controller_.advanceReadout() != 0) updateRatioDisplay();
    AEffGUIEditor::idle();
    updateDelayDisplay();
    echo(kTagOscLamp, std::sin(controller_.oscillatorPhase()) * 0.5f + 0.5f);
    updateModeLamps();
    const float peak = controller_.takeLevel();
    if (peak >= meterLevel)
        meterLevel = peak;
    else
        meterLevel = 0.85f * peak + 0.15f * meterLevel;
    setMeterLevel(meterLevel);
}

}  // namespace corvane
