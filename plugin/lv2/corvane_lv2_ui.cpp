#include "plugin/lv2/corvane_lv2_ui.h"

#include <cstring>

#include <lv2/atom/atom.h>

#include "guikit/x11_host.h"
#include "plugin/editor/corvane_editor.h"

namespace corvane::lv2 {

CorvaneLv2Ui::CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map)
    : write_(write), controller_(controller), clockTempo_(mirror_.clockTempo()) {
    for (int i = 0; i < param::kNumParams; ++i) known_[i] = portFromNormalised(i, mirror_.getParameter(i));
    if (map && map->map) {
        eventTransfer_ = map->map(map->handle, LV2_ATOM__eventTransfer);
        editorTempo_ = map->map(map->handle, kEditorTempoUri);
        editorTempoValue_ = map->map(map->handle, kEditorTempoValueUri);
        floatType_ = map->map(map->handle, LV2_ATOM__Float);
        objectType_ = map->map(map->handle, LV2_ATOM__Object);
    }
}

CorvaneLv2Ui::~CorvaneLv2Ui() { editor().close(); }

CorvaneEditor& CorvaneLv2Ui::editor() const { return *mirror_.corvaneEditor(); }

bool CorvaneLv2Ui::open(void* parentWindow) { return editor().open(parentWindow) != 0; }

// The panel's X11 window (its id in the pointer, as LV2 passes X11 widgets);
// null while headless.
LV2UI_Widget CorvaneLv2Ui::widget() const {
    guikit::CFrame* frame = editor().getFrame();
    auto* window = frame ? dynamic_cast<guikit::X11Host*>(&frame->host()) : nullptr;
    return window ? reinterpret_cast<LV2UI_Widget>(window->window()) : nullptr;
}

void CorvaneLv2Ui::portEvent(std::uint32_t port, float value) {
    if (port >= kLevelOut && port < kPortCount) {
        mirror_.displayChanged(static_cast<int>(port), value);
        clockTempo_ = mirror_.clockTempo();
        return;
    }
    if (port < kFirstParameterPort || port >= kEventsIn) return;
    const int i = static_cast<int>(port) - kFirstParameterPort;
    mirror_.setParameter(i, normalisedFromPort(i, value));
    // What the mirror made of it, so that nothing is sent back.
    known_[i] = portFromNormalised(i, mirror_.getParameter(i));
}

// The delay time is left alone in clock mode: the instance computes it from
// the same ratio and tempo.
void CorvaneLv2Ui::sendChangedParameters() {
    for (int i = 0; i < param::kNumParams; ++i) {
        if (i == param::kDlyTime && mirror_.getParameter(param::kDlyClk) != 0.0f) continue;
        const float value = portFromNormalised(i, mirror_.getParameter(i));
        if (std::memcmp(&value, &known_[i], sizeof value) == 0) continue;
        known_[i] = value;
        write_(controller_, static_cast<std::uint32_t>(parameterPort(i)), sizeof value, 0, &value);
    }
}

void CorvaneLv2Ui::sendEditorTempo() {
    const float tempo = mirror_.clockTempo();
    if (tempo == clockTempo_) return;
    clockTempo_ = tempo;
    if (!eventTransfer_) return;
    struct {
        LV2_Atom_Object object;
        LV2_Atom_Property_Body property;
        float value;
    } message{};
    message.object.atom.type = objectType_;
    message.object.body.otype = editorTempo_;
    message.property.key = editorTempoValue_;
    message.property.value = {sizeof(float), floatType_};
    message.value = tempo / 400.0f;
    message.object.atom.size = sizeof message - sizeof(LV2_Atom);
    write_(controller_, kEventsIn, sizeof message, eventTransfer_, &message);
}

void CorvaneLv2Ui::idle() {
    editor().idle();
    sendChangedParameters();
    sendEditorTempo();
}

}  // namespace corvane::lv2
