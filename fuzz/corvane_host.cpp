/*
 * Builds one plug-in host for the whole process, with the effect made by a direct constructor call
 * instead of a library load and host messages silenced first.
 */
#include "fuzz/corvane_host.h"

#include "adapter/host/message_box.h"
#include "plugin/shell/corvane_effect.h"

namespace fuzz {
namespace {

void ignoreMessage(const char*, const char*, ambrel::MessageStyle) {}

vst2::AEffect* VST2_CALL createCorvane(vst2::audioMasterCallback host) {
    return (new corvane::CorvaneEffect(host))->getAeffect();
}

}  // namespace

ambrel::PluginHost& corvaneHost() {
    static const ambrel::MessageReceiver previous = ambrel::SetMessageReceiver(&ignoreMessage);
    (void)previous;
    // Never deleted; the host lives for the whole run.
    static ambrel::PluginHost* host = [] {
        auto* h = new ambrel::PluginHost(nullptr);
        h->Load(&createCorvane, "Pellion Corvane.so");
        return h;
    }();
    return *host;
}

}  // namespace fuzz
