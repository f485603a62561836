// Arbitrary bytes as the stored settings file: the store opens it (keeping what it
// can, moving a broken file aside), reads and writes keys, and never crashes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_engine.hpp"
#include "platform/io/settings_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boo::fuzz::engine();  // the log is off
    // A folder of this run's own, gone again when the run ends.
    static const struct Scratch {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("boohouse-settings-fuzz-" + std::to_string(::getpid()));
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } scratch;
    const std::filesystem::path& dir = scratch.dir;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    {
        std::ofstream out(dir / "settings.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    boo::SettingsStore s;
    s.open(dir / "settings.json");
    int volume = s.getInt("Volume");
    std::string id = s.getString("StoreIdentifier");
    s.setInt("Volume", volume + 1);
    s.setString("StoreIdentifier", id + "x");
    boo::SettingsStore again;
    again.open(dir / "settings.json");
    if (s.lastWriteOk() && again.getInt("Volume") != volume + 1) __builtin_trap();  // a write must read back
    return 0;
}
