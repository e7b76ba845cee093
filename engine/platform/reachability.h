#pragma once
// Whether the device has a network: the battle starts only while it has one.
#include <memory>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() = 0;
};

// Reachable via LAN when any interface other than loopback is up; --offline forces NotReachable.
class DesktopReachability : public Reachability {
public:
    NetworkReachability Current() override;
    void SetForcedOffline(bool offline) { _forcedOffline = offline; }
    bool ForcedOffline() const { return _forcedOffline; }

    // The decision alone, from each interface address's flags (IFF_UP, IFF_LOOPBACK, ...).
    static NetworkReachability FromInterfaceFlags(const std::vector<unsigned>& flags);

private:
    bool _forcedOffline = false;
};

class FakeReachability : public Reachability {
public:
    explicit FakeReachability(
        NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork)
        : state(state) {}
    NetworkReachability Current() override {
        ++queryCount;
        return state;
    }

    NetworkReachability state;
    int queryCount = 0;
};

// The service in force; a DesktopReachability until another is installed.
Reachability& ReachabilityService();
std::unique_ptr<Reachability> SetReachabilityService(std::unique_ptr<Reachability> service);

}  // namespace engine
