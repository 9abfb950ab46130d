/*
 * Keeps a lock-guarded list of (timer, host) pairs, so the shared timer procedure can find which
 * hosts to idle; entries are added and removed as exact pairs, and lookups hand back a copy.
 */
#include "adapter/host/host_timer_list.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace ambrel::HostTimerList {
namespace {

// Hosts may be created and destroyed on different application threads.
std::mutex listLock;

std::vector<std::pair<system::TimerId, PluginHost*>>& Pairs() {
    // As a function-local static, the list is built on first use, not during static
    // initialisation.
    static std::vector<std::pair<system::TimerId, PluginHost*>> pairs;
    return pairs;
}

}  // namespace

void Add(system::TimerId id, PluginHost* host) {
    std::lock_guard lock(listLock);
    Pairs().emplace_back(id, host);
}

void Remove(system::TimerId id, PluginHost* host) {
    std::lock_guard lock(listLock);
    auto& pairs = Pairs();
    // Removes every entry equal to both id and host, duplicates included; a pair never added
    // leaves the list unchanged.
    pairs.erase(std::remove(pairs.begin(), pairs.end(), std::pair{id, host}), pairs.end());
}

std::vector<PluginHost*> HostsOf(system::TimerId id) {
    std::lock_guard lock(listLock);
    std::vector<PluginHost*> hosts;
    // Collected into a copy, so the hosts can be idled after the lock is released.
    for (const auto& [timer, host] : Pairs())
        if (timer == id) hosts.push_back(host);
    return hosts;
}

}  // namespace ambrel::HostTimerList
