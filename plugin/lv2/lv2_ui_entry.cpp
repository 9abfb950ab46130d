// The user interface library's LV2 entry point: Corvane's editor embedded in
// the host's X11 window (ui:parent), driven by the host's idle calls.
#include <cstring>
#include <new>

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "plugin/lv2/corvane_lv2_ui.h"

namespace {

using corvane::lv2::CorvaneLv2Ui;

CorvaneLv2Ui* uiOf(LV2UI_Handle handle) { return static_cast<CorvaneLv2Ui*>(handle); }

// Returns null for a different plug-in URI or a missing write function, so no half-usable editor
// reaches the host.
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    if (!pluginUri || std::strcmp(pluginUri, corvane::lv2::kPluginUri) != 0 || !write) return nullptr;
    void* parent = nullptr;
    corvane::lv2::UiFeatures offered;
    // The map, touch and resize features are collected but not required; only ui:parent is needed.
    for (auto f = features; f && *f; ++f) {
        const char* uri = (*f)->URI;
        if (std::strcmp(uri, LV2_UI__parent) == 0) parent = (*f)->data;
        if (std::strcmp(uri, LV2_URID__map) == 0) offered.map = static_cast<const LV2_URID_Map*>((*f)->data);
        if (std::strcmp(uri, LV2_UI__touch) == 0) offered.touch = static_cast<const LV2UI_Touch*>((*f)->data);
        if (std::strcmp(uri, LV2_UI__resize) == 0) offered.resize = static_cast<const LV2UI_Resize*>((*f)->data);
    }
    // The editor can only embed in a host window, so without ui:parent no instance is made.
    if (!parent) return nullptr;
    CorvaneLv2Ui* ui = nullptr;
    try {
        ui = new CorvaneLv2Ui(write, controller, offered);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The host never receives a handle when open fails, so cleanup would never run and the editor
    // is deleted here instead.
    if (!ui->open(parent)) {
        delete ui;
        return nullptr;
    }
    *widget = ui->widget();
    return ui;
}

void cleanup(LV2UI_Handle handle) { delete uiOf(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    // Only plain control values (format 0, one float) are passed on; atom events sent to the
    // editor are dropped.
    if (format != 0 || size != sizeof(float) || !buffer) return;
    float value;
    // memcpy avoids reading the host's buffer through a float pointer it may not be aligned for.
    std::memcpy(&value, buffer, sizeof value);
    uiOf(handle)->portEvent(port, value);
}

int idle(LV2UI_Handle handle) {
    uiOf(handle)->idle();
    // Returning 0 tells the host the editor is still open, so idle calls keep coming.
    return 0;
}

const LV2UI_Idle_Interface kIdle = {idle};

// Only the idle interface is offered, and the host needs it to drive the editor.
const void* extensionData(const char* uri) { return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdle : nullptr; }

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    // Function-local static: one descriptor for the library, handed out for index 0 only.
    static const LV2UI_Descriptor descriptor = {corvane::lv2::kUiUri, instantiate, cleanup, portEvent, extensionData};
    return index == 0 ? &descriptor : nullptr;
}
