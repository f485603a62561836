// Arbitrary bytes as the house file: the save opens it (moving a broken file
// aside), a room is restored from whatever it kept, and nothing crashes. The same
// bytes are also read as the rooms of a correctly signed file, so that the checks
// past the checksum are reached; what reads must write back the same.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/house_save.hpp"

namespace {

struct Toy : boo::Component {};

const boo::TypeDesc* toyType() {
    static const boo::TypeDesc* t = [] {
        boo::TypeDesc d;
        d.name = "HouseFuzzToy";
        d.type = typeid(Toy);
        d.make = [] { return std::make_unique<Toy>(); };
        d.isInstance = [](const boo::Component& c) { return dynamic_cast<const Toy*>(&c) != nullptr; };
        return &boo::Registry::instance().add(std::move(d));
    }();
    return t;
}

// A room of two shelves and two toys, one holding a part of its own.
void restoreInto(boo::HouseSave& house) {
    boo::Scene room("Room");
    boo::SceneNode& top = room.createNode("Room");
    top.createChild("Shelf").createChild("Point");
    top.createChild("Shelf");
    for (const char* name : {"Cup", "Cup"}) {
        boo::SceneNode& cup = top.createChild(name);
        cup.addComponent<Toy>();
        cup.createChild("Handle");
    }
    house.restore(room);
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boo::fuzz::engine();  // the log is off
    static const struct Scratch {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("boohouse-house-fuzz-" + std::to_string(::getpid()));
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } scratch;
    const std::filesystem::path& dir = scratch.dir;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    boo::HouseSave& house = boo::fuzz::engine().system<boo::HouseSave>();
    house.setRooms({"Room"});
    house.setRememberedTypes({toyType()});

    writeFile(dir / "house.json", bytes);
    house.open(dir / "house.json");
    restoreInto(house);

    boo::Json rooms = boo::Json::parse(bytes, nullptr, false);
    if (rooms.is_discarded()) return 0;
    boo::HouseSave::Parsed signedRead = boo::HouseSave::parse(boo::HouseSave::serialize(rooms));
    if (!signedRead.unreadable &&
        boo::HouseSave::parse(boo::HouseSave::serialize(signedRead.rooms)).rooms != signedRead.rooms)
        __builtin_trap();  // what reads must write back the same
    writeFile(dir / "house.json", boo::HouseSave::serialize(rooms));
    house.open(dir / "house.json");
    restoreInto(house);
    return 0;
}
