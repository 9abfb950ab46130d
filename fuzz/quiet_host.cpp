/*
 * Installs a do-nothing message receiver before the shared host is built, so any message, even
 * during its construction, goes nowhere.
 */
#include "fuzz/quiet_host.h"

#include "adapter/host/message_box.h"

namespace fuzz {
namespace {
void ignoreMessage(const char*, const char*, ambrel::MessageStyle) {}
}  // namespace

ambrel::PluginHost& quietHost() {
    static const ambrel::MessageReceiver previous = ambrel::SetMessageReceiver(&ignoreMessage);
    (void)previous;
    static ambrel::PluginHost host(nullptr);
    return host;
}

}  // namespace fuzz
