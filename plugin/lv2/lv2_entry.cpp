// The library's LV2 entry point: one descriptor for Corvane. The URID map is
// taken when the host offers it; without it (lv2apply) the atom port's events
// are passed over and the plug-in runs on its own tempo.
#include <cstring>
#include <new>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include "plugin/lv2/corvane_lv2.h"

namespace {

using corvane::lv2::CorvaneLv2;

CorvaneLv2* instanceOf(LV2_Handle handle) { return static_cast<CorvaneLv2*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
    const LV2_URID_Map* map = nullptr;
    for (auto f = features; f && *f; ++f)
        if (std::strcmp((*f)->URI, LV2_URID__map) == 0) map = static_cast<const LV2_URID_Map*>((*f)->data);
    try {
        return new CorvaneLv2(rate, map);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void connectPort(LV2_Handle h, uint32_t port, void* data) { instanceOf(h)->connectPort(port, data); }
void activate(LV2_Handle h) { instanceOf(h)->activate(); }
void run(LV2_Handle h, uint32_t frames) { instanceOf(h)->run(frames); }
void deactivate(LV2_Handle h) { instanceOf(h)->deactivate(); }
void cleanup(LV2_Handle h) { delete instanceOf(h); }
const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {
    corvane::lv2::kPluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
