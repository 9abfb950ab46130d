// HostTimerList: the module-wide list of (idle timer, PluginHost) pairs that
// lets the one timer procedure find the host a timer belongs to.
#pragma once

#include <vector>

#include "adapter/host/system_services.h"

namespace ambrel {

class PluginHost;

namespace HostTimerList {

void Add(system::TimerId id, PluginHost* host);
void Remove(system::TimerId id, PluginHost* host);
// Every host registered under `id`, in the order they were added.
std::vector<PluginHost*> HostsOf(system::TimerId id);

}  // namespace HostTimerList
}  // namespace ambrel
