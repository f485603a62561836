#pragma once
// Internal to the SDL binding: SDL subsystems and SDL_ttf held for as long as an
// object needs them. SDL counts the starts, so every owner starts and stops its own.

#include <SDL.h>

#include <string>

namespace boo::sdl {

class Subsystem {
public:
    explicit Subsystem(Uint32 flags);
    ~Subsystem();
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    Uint32 flags_;
    bool ok_ = false;
    std::string error_;
};

class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace boo::sdl
