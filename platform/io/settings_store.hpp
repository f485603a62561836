#pragma once
// The player's stored settings: integers and strings by key in one small JSON
// file. Every change is written at once and atomically, so a crash never leaves
// a torn file. A file that cannot be read is reported, moved aside (nothing is
// lost) and treated as empty; a key of an unexpected kind is reported the same way
// but only that key reads as missing. A folder that cannot be written to is said
// once; the game goes on either way.
//
// Keys are data: they are never used to make file names.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.hpp"

namespace boo {

class SettingsStore : public System {
public:
    /// A store without an engine; it keeps values in memory until open() is called.
    SettingsStore() = default;
    /// The engine's store (engine.system<SettingsStore>()).
    explicit SettingsStore(Engine&) {}

    /// Backs the store with `file` (created on the first change) and reads what it
    /// holds, replacing the values in memory. False when the file cannot be used:
    /// the store then keeps its values in memory only.
    bool open(const std::filesystem::path& file);
    /// Backed by a file (open() succeeded).
    bool isOpen() const { return open_; }
    const std::filesystem::path& file() const { return file_; }
    /// Where the last open() moved a broken file; empty when it did not.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    /// False when the last write failed (the value is still kept in memory).
    bool lastWriteOk() const { return lastWriteOk_; }

    /// A missing key, or one holding a string, reads as `fallback`.
    int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    /// A missing key, or one holding an integer, reads as `fallback`.
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setString(std::string_view key, std::string value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

private:
    using Value = std::variant<int, std::string>;
    void set(std::string_view key, Value v);
    void save();
    /// False for a file that is not a JSON object; keys of an unexpected kind are
    /// left out and named in `badKeys`.
    bool load(const std::string& text, std::string& err, std::vector<std::string>& badKeys);
    void moveAside(const std::string& why, bool keptKeys);

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    bool open_ = false;
    bool lastWriteOk_ = true;
};

}  // namespace boo
