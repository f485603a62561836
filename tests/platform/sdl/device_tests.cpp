// Device services that need no hardware: reachability from a route table, refused
// addresses and the store identifier.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/sdl_device.hpp"

namespace boo {
namespace {

// Column titles of the Linux route table, separated by tabs; each case's rows are written below
// them.
constexpr const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(SdlDevice, ReachabilityFollowsTheDefaultRoute) {
    auto dir = std::filesystem::temp_directory_path() / ("boo-sdl-route-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* routes;  // null: no route file at all
        bool offline;
        Reachability want;
    };
    // A default route has zero for both destination and mask. Flags are hexadecimal bits, 1 for up
    // and 2 for gateway, so 0003 is a working route and 0002 one that is down. Having such a route
    // is not enough if it goes through loopback or the device is set offline.
    const Case cases[] = {
        {"default via wlan0",
         "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "wlan0\t0002A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n",
         false, Reachability::ViaLocalNetwork},
        {"offline wins", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true,
         Reachability::NotReachable},
        {"local subnet only", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false,
         Reachability::NotReachable},
        {"default through loopback", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false,
         Reachability::NotReachable},
        {"default route down", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false,
         Reachability::NotReachable},
        {"garbage", "eth0 zz yy xx\n\x01\x02\n", false, Reachability::NotReachable},
        {"no route file", nullptr, false, Reachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / "route";
        // Clears the previous case's table, so the case with null routes really finds no file.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the table is fully on disk
        // before the device is asked.
        if (c.routes) std::ofstream(file) << kHeader << c.routes;
        SdlDevice device("com.boohouse.test", c.offline, file);
        EXPECT_EQ(device.reachability(), c.want);
    }
    std::filesystem::remove_all(dir);
}

TEST(SdlDevice, RefusesAddressesTheGameNeverOpens) {
    // Neither the refusals nor the identifier need a network: the device is set offline and its
    // route file does not exist. The identifier comes back as given here.
    SdlDevice device("com.boohouse.test", true, "/nonexistent");
    for (const char* url :
         {"http://example.com/", "file:///etc/passwd", "javascript:alert(1)", "", "market://details?id=a b"})
        EXPECT_FALSE(device.openUrl(url)) << url;
    EXPECT_EQ(device.storeIdentifier(), "com.boohouse.test");
}

}  // namespace
}  // namespace boo
