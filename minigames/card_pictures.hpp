#pragma once
// The card game's pictures: every sprite of one asset folder, in file-name order.
// Scene data names the folder; a folder with fewer pictures than the deck needs is a
// scene fault that the loader (and so --check) reports.

#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

struct CardPictures {
    /// The folder our card art is cooked into.
    static constexpr const char* kFolder = "sprites/CardMatching/Cardss";
    /// Ten cards: five pictures, each twice; the folder must hold at least ten.
    static constexpr std::size_t kNeeded = 10;

    std::string folder;
    std::vector<const Sprite*> sprites;

    /// Loads every sprite of `folder`; false (with a message) when there are too few.
    bool load(std::string_view from, std::string& err);
    std::size_t size() const { return sprites.size(); }
};

template <>
struct FieldCodec<CardPictures> {
    static bool read(CardPictures& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isString()) {
            err = "expected the folder of the card pictures";
            return false;
        }
        return v.load(j.asString(), err);
    }
    static Value write(const CardPictures& v) { return v.folder; }
};

}  // namespace boo
