#pragma once
// Device services on SDL: haptic rumble, reachability from the system's route
// table, opening the few addresses the game means to open, quit and screen saver.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/device.hpp"

namespace boo {

class SdlDevice : public Device {
public:
    /// `offline` (the --offline flag) makes the network unreachable whatever the
    /// machine has. `routeTable` is where the kernel lists its routes.
    SdlDevice(std::string storeIdentifier, bool offline, std::filesystem::path routeTable = "/proc/net/route");
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    /// A short rumble on the first haptic device; only a log line when there is none.
    void vibrate() override;
    /// ViaLocalNetwork while a default route leaves through an interface other than
    /// loopback, else NotReachable.
    Reachability reachability() const override;
    bool openUrl(const std::string& url) override;
    /// Asks the window's loop to end (it sees a quit event).
    void quit() override;
    void keepScreenAwake(bool on) override;
    std::string storeIdentifier() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace boo
