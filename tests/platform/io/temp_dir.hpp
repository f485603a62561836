/*
 * Gives tests a scratch folder that lives as long as its TempDir object, and helpers that read and
 * write whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace boo::test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "boo-io-XXXXXX").string();
        // mkdtemp fills in the six X characters and creates the folder. On failure it returns null
        // and path stays empty, which the destructor checks first.
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string{};
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, as a destructor must not
        // throw.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::set<std::string> entries() const {
        std::set<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path)) out.insert(e.path().filename().string());
        return out;
    }
};

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace boo::test
