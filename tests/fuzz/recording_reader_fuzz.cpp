// Arbitrary bytes as a session recording: the reader answers with a recording or
// with "line N: why", never crashes, and what it reads writes back the same.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_engine.hpp"
#include "platform/headless/session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boo::fuzz::engine();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string err;
    auto r = boo::parseRecording(in, err);
    if (!r) return 0;
    // Every event read has a text form that reads back as the same kind and finger.
    for (const auto& f : r->frames)
        for (const auto& ev : f.events) {
            std::istringstream again("boohouse-input 1\nframe 0.016667\n" + boo::formatEvent(ev) + "\n");
            std::string e2;
            auto r2 = boo::parseRecording(again, e2);
            if (!r2 || r2->frames.size() != 1 || r2->frames[0].events.size() != 1) __builtin_trap();
            const auto& back = r2->frames[0].events[0];
            if (back.kind != ev.kind || back.finger != ev.finger) __builtin_trap();
        }
    return 0;
}
