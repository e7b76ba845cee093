/*
 * Answers whether the device has a network by listing its interfaces afresh on each query and
 * judging their flags. No traffic is sent, so the answer concerns the interfaces and not whether a
 * server responds.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/log.h"

namespace engine {
namespace {
std::unique_ptr<Reachability>& ReachabilitySlot() {
    static std::unique_ptr<Reachability> service = std::make_unique<DesktopReachability>();
    return service;
}
}  // namespace

NetworkReachability DesktopReachability::FromInterfaceFlags(const std::vector<unsigned>& flags) {
    for (unsigned f : flags) {
        // Both conditions must hold for the same entry: a machine with only loopback up is not
        // reachable, nor is one whose other interfaces are down. An empty list gives NotReachable
        // too.
        if ((f & IFF_UP) != 0 && (f & IFF_LOOPBACK) == 0) {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability DesktopReachability::Current() {
    if (_forcedOffline) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("network interfaces cannot be listed; reporting no network");
        return NetworkReachability::NotReachable;
    }
    std::vector<unsigned> flags;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) flags.push_back(it->ifa_flags);
    // The flags are copied out before this, since the list's entries are gone once it is freed.
    freeifaddrs(list);
    return FromInterfaceFlags(flags);
}

Reachability& ReachabilityService() { return *ReachabilitySlot(); }

std::unique_ptr<Reachability> SetReachabilityService(std::unique_ptr<Reachability> service) {
    if (!service) service = std::make_unique<DesktopReachability>();
    std::swap(service, ReachabilitySlot());
    return service;
}

}  // namespace engine
