/*
 * Connects Corvane's panel to an LV2 host through a ControlModel that holds the instance's
 * parameters. Host port notifications arrive in portEvent, which sets the model or the status
 * displays and then records the model's values in known_, so nothing the host caused is written
 * back. Panel edits, stepper moves and tempo changes go through the model first.
 * sendChangedParameters then writes only the ports whose value differs bit for bit from known_.
 * Both paths end in poll, which hands the model's change counts to the listener.
 */
#include "plugin/lv2/corvane_lv2_ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <lv2/atom/atom.h>

#include "guikit/x11_host.h"
#include "plugin/editor/model_readout.h"

namespace corvane::lv2 {

CorvaneLv2Ui::CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const UiFeatures& features)
    : write_(write), controller_(controller), features_(features) {
    model_.initialise();
    // known_ starts at the model's initial values in port units, so a first send carries only what
    // differs from them.
    for (int i = 0; i < param::kNumParams; ++i) known_[i] = portFromNormalised(i, model_.getParameter(i));
    // The watcher starts from the model's present counts, so the initial settings are not reported
    // as changes.
    changes_.restart(model_.changeCounts());
    // Without a map every URID stays 0, and sendEditorTempo then sends nothing.
    if (const LV2_URID_Map* map = features_.map; map && map->map) {
        eventTransfer_ = map->map(map->handle, LV2_ATOM__eventTransfer);
        editorTempo_ = map->map(map->handle, kEditorTempoUri);
        editorTempoValue_ = map->map(map->handle, kEditorTempoValueUri);
        floatType_ = map->map(map->handle, LV2_ATOM__Float);
        objectType_ = map->map(map->handle, LV2_ATOM__Object);
    }
}

CorvaneLv2Ui::~CorvaneLv2Ui() { editor_.close(); }

bool CorvaneLv2Ui::open(void* parentWindow) {
    if (!editor_.open(parentWindow)) return false;
    // ui:resize is optional; without it the host is not told the panel's size.
    if (const LV2UI_Resize* resize = features_.resize; resize && resize->ui_resize)
        resize->ui_resize(resize->handle, editor_.getRect().width(), editor_.getRect().height());
    return true;
}

// The panel's X11 window (its id in the pointer, as LV2 passes X11 widgets);
// null while headless.
LV2UI_Widget CorvaneLv2Ui::widget() const {
    guikit::CFrame* frame = editor_.getFrame();
    // The cast gives null when the frame's host is not an X11Host, and the widget is then null
    // too.
    auto* window = frame ? dynamic_cast<guikit::X11Host*>(&frame->host()) : nullptr;
    return window ? reinterpret_cast<LV2UI_Widget>(window->window()) : nullptr;
}

void CorvaneLv2Ui::setListener(Listener* listener) {
    listener_ = listener;
    changes_.restart(model_.changeCounts());
}

void CorvaneLv2Ui::poll() { changes_.deliver(model_.changeCounts(), listener_); }

void CorvaneLv2Ui::portEvent(std::uint32_t port, float value) {
    if (port >= kLevelOut && port < kDisplayEnd) {
        displayChanged(static_cast<int>(port), value);
    } else if (port >= kFirstParameterPort && port < kEventsIn) {
        const int i = static_cast<int>(port) - kFirstParameterPort;
        model_.setParameter(i, normalisedFromPort(i, value));
        // Setting one parameter may move others in the model, so every value is retaken as the
        // host's.
        takeHostValues();
    }
    poll();
}

void CorvaneLv2Ui::displayChanged(int port, float value) {
    if (!std::isfinite(value)) return;
    switch (port) {
    case kLevelOut:
        // After takeLevel the next report replaces the peak; until then reports keep their
        // maximum. Reports 0.3 then 0.5 give 0.5; after a read, a report of 0.2 gives 0.2.
        peak_ = peakTaken_ ? value : std::max(peak_, value);
        peakTaken_ = false;
        break;
    case kOscillatorOut:
        // Inverts the instance's sin(phase)·0.5 + 0.5 within −π/2..π/2: 0.75 gives asin(0.5) ≈
        // 0.524. The clamp keeps rounding just past 0 or 1 from giving NaN.
        lfoPhase_ = std::asin(std::clamp(value * 2.0f - 1.0f, -1.0f, 1.0f));
        break;
    case kClockPulseOut:
        clockPulse_ = value != 0.0f;
        break;
    case kDelayReadoutOut:
        // The readout is truncated toward zero.
        delayReadout_ = static_cast<int>(value);
        break;
    case kTempoOut:
        // The instance's tempo reaches the model's clock as it reached the
        // instance's, so that the ratio and clamp shown agree.
        model_.followHostTempo(value);
        // Whatever the model changes in following the tempo also counts as the host's, so it is
        // not sent back.
        takeHostValues();
        break;
    default:
        break;
    }
}

void CorvaneLv2Ui::takeHostValues() {
    for (int i = 0; i < param::kNumParams; ++i) known_[i] = portFromNormalised(i, model_.getParameter(i));
}

// The delay time is left alone in clock mode: the instance computes it from
// the same ratio and tempo.
void CorvaneLv2Ui::sendChangedParameters() {
    for (int i = 0; i < param::kNumParams; ++i) {
        if (i == param::kDlyTime && model_.clockMode()) continue;
        const float value = portFromNormalised(i, model_.getParameter(i));
        // Bits, not values, are compared: 0.0f and -0.0f count as different and are sent.
        if (std::memcmp(&value, &known_[i], sizeof value) == 0) continue;
        known_[i] = value;
        // known_ is updated before the write, so each value goes out once; format 0 is a plain
        // float port value.
        write_(controller_, static_cast<std::uint32_t>(parameterPort(i)), sizeof value, 0, &value);
    }
    poll();
}

void CorvaneLv2Ui::performEdit(int index, float value) {
    model_.setParameter(index, value);
    sendChangedParameters();
}

void CorvaneLv2Ui::step(Stepper stepper, float x, int step) {
    stepClock(model_, stepper, x, step);
    sendChangedParameters();
}

void CorvaneLv2Ui::setTempo(float x) {
    model_.setTempoFromEditor(x);
    sendEditorTempo(x);
    sendChangedParameters();
}

void CorvaneLv2Ui::sendEditorTempo(float x) {
    // A zero URID here means the host gave no map.
    if (!eventTransfer_) return;
    // The layout of an object atom holding one property whose float body follows its header.
    struct {
        LV2_Atom_Object object;
        LV2_Atom_Property_Body property;
        float value;
    } message{};
    message.object.atom.type = objectType_;
    message.object.body.otype = editorTempo_;
    message.property.key = editorTempoValue_;
    message.property.value = {sizeof(float), floatType_};
    message.value = x;
    // An atom's size counts its body only, not the 8-byte LV2_Atom header.
    message.object.atom.size = sizeof message - sizeof(LV2_Atom);
    write_(controller_, kEventsIn, sizeof message, eventTransfer_, &message);
}

void CorvaneLv2Ui::touch(int index, bool grabbed) {
    // Only parameter indexes have ports to touch; other indexes are ignored.
    if (const LV2UI_Touch* t = features_.touch; t && t->touch && isParameter(index))
        t->touch(t->handle, static_cast<std::uint32_t>(parameterPort(index)), grabbed);
}

Readout CorvaneLv2Ui::readout() const { return readoutOf(model_, delayReadout_); }

float CorvaneLv2Ui::takeLevel() {
    // The next level report starts a fresh peak, as displayChanged shows.
    peakTaken_ = true;
    return peak_;
}

}  // namespace corvane::lv2
