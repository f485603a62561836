#include "platform/io/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace boo {

namespace {

std::string lastError() { return std::strerror(errno); }

// Closes a descriptor on every way out.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename took it.
class TempGuard {
public:
    explicit TempGuard(std::string path) : path_(std::move(path)) {}
    ~TempGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    void release() { path_.clear(); }

private:
    std::string path_;
};

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& err, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err = "no such file";
        return false;
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        err = ec.message();
        return false;
    }
    if (size > maxBytes) {
        err = "file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err = "cannot open the file for reading";
        return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (!in && !in.eof()) {
        err = "read failed";
        return false;
    }
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

std::string atomicTempPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

bool writeFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& err, unsigned mode) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmpl = (dir / atomicTempPrefix(file)).string() + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    FdGuard fd(::mkstemp(name.data()));
    if (fd.get() < 0) {
        err = "cannot create a temporary file in " + dir.string() + ": " + lastError();
        return false;
    }
    TempGuard temp(name.data());
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 || !writeAll(fd.get(), data) || ::fsync(fd.get()) != 0) {
        err = "cannot write " + std::string(name.data()) + ": " + lastError();
        return false;
    }
    if (!fd.close()) {
        err = "cannot close " + std::string(name.data()) + ": " + lastError();
        return false;
    }
    if (::rename(name.data(), file.c_str()) != 0) {
        err = "cannot replace " + file.string() + ": " + lastError();
        return false;
    }
    temp.release();
    // The rename itself is only durable once the folder is on disk too.
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // The browser's files are in memory; the page stores them in IndexedDB whole.
    EM_ASM({
        if (Module.booPersist) Module.booPersist();
    });
#endif
    return true;
}

}  // namespace boo
