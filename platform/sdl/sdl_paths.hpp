#pragma once
// Where the platform keeps a program's own data.

#include <filesystem>

namespace boo::sdl {

/// SDL's folder for the program's data, made if missing: $XDG_DATA_HOME/NAME (or
/// ~/.local/share/NAME) on a desktop, the app's own files folder on a phone, a
/// folder kept in the browser's storage on the web. Empty when there is none.
std::filesystem::path prefPath(const char* name);

}  // namespace boo::sdl
