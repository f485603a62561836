#pragma once
// Where the platform keeps a program's own data, and how the game's files are read.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/io/file_io.hpp"

namespace boo::sdl {

/// SDL's folder for the program's data, made if missing: $XDG_DATA_HOME/NAME (or
/// ~/.local/share/NAME) on a desktop, the app's own files folder on a phone, a
/// folder kept in the browser's storage on the web. Empty when there is none.
std::filesystem::path prefPath(const char* name);

/// The folder for settings, the log and anything else the game writes: the one the
/// command line names, else the one $BOOHOUSE_DATA_DIR names, else prefPath(name),
/// else `fallback` (a machine with no home folder still plays).
std::filesystem::path dataDir(std::string_view fromCommandLine, const char* name,
                              const std::filesystem::path& fallback);

/// The font files text may be drawn with, best first: fonts/Andika-Bold.ttf (made
/// for early readers), then fonts/Quicksand-Bold.ttf, in each asset folder that has
/// them. The game's own fonts only: a machine's fonts differ from the next one's.
std::vector<std::filesystem::path> bundledFonts(const std::vector<std::filesystem::path>& assetRoots);
/// The same in the running engine's asset folders (none without an engine).
std::vector<std::filesystem::path> bundledFonts();

/// Reads files through SDL_RWops: plain files on a desktop and in the browser's
/// file system, and the app package's own assets on a phone. The binding installs
/// it as the file layer's source when it is linked.
const FileSource& rwopsFileSource();

}  // namespace boo::sdl
