/*
 * Fills the picture list from one asset folder and judges whether it is long enough for a deck.
 */
#include "minigames/card_pictures.hpp"

#include "platform/core/engine.hpp"

namespace boo {

bool CardPictures::load(std::string_view from, std::string& err) {
    folder = std::string(from);
    // A short list is kept, so callers can still report its size.
    sprites = Engine::current().system<SpriteLibrary>().loadAll(folder);
    if (sprites.size() >= kNeeded) return true;
    err = "the folder '" + folder + "' holds " + std::to_string(sprites.size()) +
          " pictures; the card game needs at least " + std::to_string(kNeeded);
    return false;
}

}  // namespace boo
