#pragma once
// Device services behind one interface: the SDL binding fills it with the real
// thing; tests and the headless binding use the recording stand-in.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace boo {

enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalNetwork = 2 };

class Device {
public:
    virtual ~Device() = default;
    virtual void vibrate() = 0;
    virtual Reachability reachability() const = 0;
    /// Opens an address in the browser or the store app. Only https addresses and
    /// the store's "market://details?id=" link are opened; anything else is refused.
    virtual bool openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual void keepScreenAwake(bool on) = 0;
    /// The app's own store identifier (a setting).
    virtual std::string storeIdentifier() const = 0;
};

/// True for the addresses the game means to open: https://host/… and the store link
/// with an identifier of letters, digits, '.' and '_'.
bool isOpenableUrl(const std::string& url);
/// The store link for an app identifier, with anything unsafe in it escaped.
std::string storeLink(const std::string& appId);

/// Remembers what was asked of it; the network is what `--offline` and tests say.
class RecordingDevice : public Device {
public:
    void vibrate() override { ++vibrations; }
    Reachability reachability() const override { return reach; }
    bool openUrl(const std::string& url) override;
    void quit() override { quitRequested = true; }
    void keepScreenAwake(bool on) override { screenAwake = on; }
    std::string storeIdentifier() const override { return storeId; }

    int vibrations = 0;
    Reachability reach = Reachability::NotReachable;
    std::vector<std::string> opened;
    bool quitRequested = false;
    bool screenAwake = false;
    std::string storeId = "com.boohouse.toyhouse";
};

class Services : public System {
public:
    explicit Services(Engine&) : device_(std::make_unique<RecordingDevice>()) {}
    Device& device() { return *device_; }
    void setDevice(std::unique_ptr<Device> d) { device_ = std::move(d); }
    RecordingDevice* recorder() { return dynamic_cast<RecordingDevice*>(device_.get()); }

private:
    std::unique_ptr<Device> device_;
};

}  // namespace boo
