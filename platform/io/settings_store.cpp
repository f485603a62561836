/*
 * Keeps integers and strings in a sorted map and mirrors the whole map to one JSON file. open()
 * clears the state, prepares the folder, tries out a write, then loads the file, moving it aside
 * when the file or some of its keys cannot be used. The outcome is held in open_. Setters and
 * deletes change the map first and then call save(), which does nothing while open_ is false, so
 * reads come from memory either way.
 */
#include "platform/io/settings_store.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"

namespace boo {

namespace {
using Json = nlohmann::json;
// Far above anything the game stores; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 1u << 20;
}  // namespace

bool SettingsStore::open(const std::filesystem::path& file) {
    values_.clear();
    movedAside_.clear();
    open_ = false;
    file_ = file;
    std::error_code ec;
    std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir, ec)) {
            logError("settings: cannot use folder {}; settings are kept in memory only", dir.string());
            return false;
        }
    } else {
        // A bare file name has an empty parent path, which cannot be listed, so the current folder
        // stands in for it.
        dir = ".";
    }
    // A process that died between writing and renaming leaves its temporary file.
    std::string prefix = atomicTempPrefix(file);
    // A failed remove does not end the sweep: increment() sets ec anew before the loop condition
    // tests it.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) std::filesystem::remove(it->path(), ec);

    // A folder we cannot write to is said once, here, not at every change.
    std::filesystem::path probe = dir / (prefix + "probe");
    // The probe goes through the same atomic write as save(). Its name starts with the temporary
    // prefix, so one left behind by a crash is swept by the next open().
    std::string probeErr;
    if (!writeFileAtomically(probe, "", probeErr)) {
        logError("settings: cannot write in {} ({}); settings are kept in memory only", dir.string(), probeErr);
        // The old values are still worth reading when nothing can be written. open_ stays false,
        // so save() will not touch the file, and odd keys are dropped without moving it.
        if (std::filesystem::exists(file, ec)) {
            std::string text, err;
            std::vector<std::string> bad;
            if (readTextFile(file, text, err, kMaxFileBytes) && !load(text, err, bad)) values_.clear();
        }
        return false;
    }
    std::filesystem::remove(probe, ec);

    // A first run is a success with no values; save() creates the file at the first change.
    if (!std::filesystem::exists(file, ec)) {
        open_ = true;
        return true;
    }
    std::string text, err;
    std::vector<std::string> bad;
    if (!readTextFile(file, text, err, kMaxFileBytes) || !load(text, err, bad)) {
        values_.clear();
        // moveAside() sets open_ when the rename worked, so the result tells whether later changes
        // reach the disk.
        moveAside(err, /*keptKeys=*/false);
        return open_;
    }
    if (!bad.empty()) {
        // Only the odd keys go back to their defaults; the old file is kept aside and
        // the good keys are written again at once.
        std::string keys;
        for (auto& k : bad) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        moveAside("unexpected values of " + keys, /*keptKeys=*/true);
        // The rename took the file away, so the good keys exist in memory alone until this write.
        if (open_) save();
        return open_;
    }
    open_ = true;
    return true;
}

bool SettingsStore::load(const std::string& text, std::string& err, std::vector<std::string>& badKeys) {
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        err = "not valid JSON (torn or damaged)";
        return false;
    }
    if (!doc.is_object()) {
        err = "not a JSON object";
        return false;
    }
    // The type checks above come before this loop, so a false return has added nothing to values_.
    // Booleans, null, arrays, objects and fractions end up in badKeys; so does 2147483648, one
    // above the int range, rather than being cut down to fit.
    for (auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values_[key] = v.get<std::string>();
        } else if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                   v.get<long long>() <= std::numeric_limits<int>::max()) {
            values_[key] = static_cast<int>(v.get<long long>());
        } else {
            badKeys.push_back(key);  // neither a whole number nor a string: reads as missing
        }
    }
    return true;
}

void SettingsStore::moveAside(const std::string& why, bool keptKeys) {
    std::error_code ec;
    // Takes the first free name from .corrupt-1 to .corrupt-999. Existing names are skipped
    // because a rename may replace its target, which would destroy an earlier copy.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) break;
        movedAside_ = aside;
        open_ = true;
        logError("settings: {} is unreadable ({}); moved it to {} and {}", file_.string(), why, aside.string(),
                 keptKeys ? "kept the other keys" : "started empty");
        return;
    }
    // Writing now would destroy the only copy of the old values.
    logError("settings: {} is unreadable ({}) and cannot be moved aside; settings are kept in memory only",
             file_.string(), why);
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::setInt(std::string_view key, int value) { set(key, value); }

void SettingsStore::setString(std::string_view key, std::string value) { set(key, std::move(value)); }

void SettingsStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value costs no disk write. Variants compare by type as well, so replacing the
        // integer 1 with the string "1" counts as a change.
        if (it->second == v) return;
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
    save();
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    save();
}

void SettingsStore::deleteAll() {
    // Clearing an empty store does not create or rewrite the file.
    if (values_.empty()) return;
    values_.clear();
    save();
}

void SettingsStore::save() {
    if (!open_) return;
    Json doc = Json::object();
    // The whole map is written each time, so one successful save also carries earlier changes
    // whose writes failed.
    for (auto& entry : values_) std::visit([&](const auto& x) { doc[entry.first] = x; }, entry.second);
    // Bytes that are not UTF-8 must not stop the write.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string err;
    bool wasOk = lastWriteOk_;
    lastWriteOk_ = writeFileAtomically(file_, text, err, 0600);
    // Said once when saving starts to fail, not at every change after that.
    if (!lastWriteOk_ && wasOk) logError("settings: cannot save ({}); changes are kept in memory until it works", err);
    if (lastWriteOk_ && !wasOk) logInfo("settings: saved again");
}

}  // namespace boo
