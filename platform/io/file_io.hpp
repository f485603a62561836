#pragma once
// Small file helpers shared by the settings store, the scene loader and the dump.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace boo {

/// Reads a whole file. False with `err` set when it is missing, unreadable or
/// larger than `maxBytes` (hostile or broken data never gets loaded whole).
bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& err,
                  std::size_t maxBytes = 16u << 20);

/// Replaces `file` with `data` so that a crash leaves either the old or the new
/// content, never a torn file: a temporary file in the same folder is written,
/// flushed to disk and renamed over the old one.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& err,
                         unsigned mode = 0644);

/// The prefix of the temporary files writeFileAtomically leaves behind when the
/// process dies between writing and renaming ("settings.json.tmp-").
std::string atomicTempPrefix(const std::filesystem::path& file);

}  // namespace boo
