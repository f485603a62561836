#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>

#include <charconv>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/sdl/sdl_init.hpp"

namespace boo {

namespace {
constexpr unsigned long kRouteUp = 0x1;  // RTF_UP

// The whole string has to parse as bare hex: 00000000 gives 0, while 0x1 stops at the x and fails.
bool hex(const std::string& s, unsigned long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags RefCnt Use
// Metric Mask ..." with addresses and flags in hex.
bool hasDefaultRoute(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) return false;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        // A row with fewer than eight columns, such as a blank line, is skipped.
        if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        if (iface == "lo") continue;
        // The default route matches every destination, so its address and mask are both zero.
        // Flags 0003 pass because the lowest bit is set; 0002 would not.
        unsigned long d = 0, m = 0, fl = 0;
        // A line we cannot read says nothing about the network.
        if (hex(dest, d) && hex(mask, m) && hex(flags, fl) && d == 0 && m == 0 && (fl & kRouteUp)) return true;
    }
    return false;
}
}  // namespace

struct SdlDevice::Impl {
    std::string storeId;
    bool offline;
    std::filesystem::path routeTable;
    std::unique_ptr<sdl::Subsystem> hapticSystem;
    SDL_Haptic* haptic = nullptr;
    bool hapticTried = false;

    // The haptic handle closes here, before hapticSystem is destroyed and lets go of the subsystem
    // the handle came from.
    ~Impl() {
        if (haptic) SDL_HapticClose(haptic);
    }

    // Opened on the first vibration: most desktops have no haptic device at all.
    void openHaptic() {
        // Set before the attempt, so a machine without haptics is probed once and not on every
        // call.
        hapticTried = true;
        hapticSystem = std::make_unique<sdl::Subsystem>(SDL_INIT_HAPTIC);
        if (!hapticSystem->ok() || SDL_NumHaptics() < 1) return;
        haptic = SDL_HapticOpen(0);
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
};

SdlDevice::SdlDevice(std::string storeIdentifier, bool offline, std::filesystem::path routeTable)
    : impl_(std::make_unique<Impl>()) {
    impl_->storeId = std::move(storeIdentifier);
    impl_->offline = offline;
    impl_->routeTable = std::move(routeTable);
}

SdlDevice::~SdlDevice() = default;

void SdlDevice::vibrate() {
    if (!impl_->hapticTried) impl_->openHaptic();
    if (impl_->haptic && SDL_HapticRumblePlay(impl_->haptic, 0.6f, 200) == 0) return;
    logInfo("vibrate (no haptic device)");
}

Reachability SdlDevice::reachability() const {
    if (impl_->offline) return Reachability::NotReachable;
#ifdef __EMSCRIPTEN__
    // A page has no route table: the browser says whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::ViaLocalNetwork
                                                            : Reachability::NotReachable;
#endif
    // The kernel's table, not game data: read from the file system itself.
    std::string table, err;
    if (!readFile(localFileSource(), impl_->routeTable, table, err, 1u << 20)) return Reachability::NotReachable;
    std::istringstream in(table);
    return hasDefaultRoute(in) ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

bool SdlDevice::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logWarn("refused to open '{}'", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarn("cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

void SdlDevice::quit() {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and a
    // negative value is an error.
    if (SDL_PushEvent(&ev) != 1) logWarn("quit asked for, but no event loop runs");
}

void SdlDevice::keepScreenAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::string SdlDevice::storeIdentifier() const { return impl_->storeId; }

}  // namespace boo
