#include "plugin/lv2/corvane_lv2_ui.h"

#include <cstring>

#include "plugin/editor/corvane_editor.h"

namespace corvanelv2 {

CorvaneLv2Ui::CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller)
    : write_(write), controller_(controller) {
    for (int i = 0; i < kNumParams; ++i) known_[i] = portFromNormalised(i, mirror_.getParameter(i));
}

CorvaneLv2Ui::~CorvaneLv2Ui() { editor().close(); }

CorvaneEditor& CorvaneLv2Ui::editor() const { return *mirror_.corvaneEditor(); }

bool CorvaneLv2Ui::open(void* parentWindow) { return editor().open(parentWindow) != 0; }

LV2UI_Widget CorvaneLv2Ui::widget() const { return nullptr; }

void CorvaneLv2Ui::portEvent(std::uint32_t port, float value) {
    if (port >= kLevelOut && port < kPortCount) {
        mirror_.displayChanged(static_cast<int>(port), value);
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
    for (int i = 0; i < kNumParams; ++i) {
        if (i == kDlyTime && mirror_.getParameter(kDlyClk) != 0.0f) continue;
        const float value = portFromNormalised(i, mirror_.getParameter(i));
        if (std::memcmp(&value, &known_[i], sizeof value) == 0) continue;
        known_[i] = value;
        write_(controller_, static_cast<std::uint32_t>(parameterPort(i)), sizeof value, 0, &value);
    }
}

void CorvaneLv2Ui::idle() {
    editor().idle();
    sendChangedParameters();
}

}  // namespace corvanelv2
