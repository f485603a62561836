/*
 * Reads, lists and writes files for the rest of the program. Reads go through a FileSource, either
 * the one a binding has set or the local file system, and readFile puts a size limit on top.
 * listFolder prefers an index file read the same way and falls back to walking the real directory.
 * Writes bypass the source and use descriptors directly: writeFileAtomically replaces a whole file
 * through a temporary one, while FileWriter buffers a growing file and remembers whether any write
 * failed. Errors come back as a result and a message.
 */
#include "platform/io/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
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
    // Closing by hand lets the caller see an error that close() reports late. The descriptor is
    // given up first, so the destructor does not close it again.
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
    // Call after the rename has succeeded; an empty path tells the destructor to remove nothing.
    void release() { path_.clear(); }

private:
    std::string path_;
};

// write() may take less than it was given: of 10 bytes it may accept 4, and the loop goes on with
// the other 6. A call interrupted by a signal is tried again. Empty data succeeds without a call.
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

// Reads the local file system with plain descriptors.
class LocalReader : public FileReader {
public:
    // Takes over the descriptor and closes it when destroyed. The size is the one seen at opening;
    // the file may change afterwards.
    explicit LocalReader(int fd, std::int64_t size) : fd_(fd), size_(size) {}
    ~LocalReader() override { ::close(fd_); }
    LocalReader(const LocalReader&) = delete;
    LocalReader& operator=(const LocalReader&) = delete;
    std::int64_t size() override { return size_; }
    // Keeps reading until n bytes are in or the file ends. After an error it still returns what it
    // got, so a short count alone does not tell the end from a failure: ask failed().
    std::size_t read(void* into, std::size_t n) override {
        auto* p = static_cast<char*>(into);
        std::size_t got = 0;
        while (got < n) {
            ssize_t r = ::read(fd_, p + got, n - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                failed_ = true;
                break;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        return got;
    }
    bool failed() const override { return failed_; }

private:
    int fd_;
    std::int64_t size_;
    bool failed_ = false;
};

class LocalSource : public FileSource {
public:
    std::unique_ptr<FileReader> open(const std::filesystem::path& file, std::string& err) const override {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // A missing file gets this fixed text because listFolder compares against it to tell
            // "no index" from a real error.
            err = errno == ENOENT || errno == ENOTDIR ? std::string(kNoSuchFile)
                                                      : "cannot open the file for reading: " + lastError();
            return nullptr;
        }
        struct stat st {};
        // Opening a folder for reading succeeds on POSIX systems, so the type is checked here;
        // folders and devices count as no such file.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            err = kNoSuchFile;
            return nullptr;
        }
        return std::make_unique<LocalReader>(fd, static_cast<std::int64_t>(st.st_size));
    }
};

const LocalSource kLocal;
// Set once by a binding before the first engine starts; atomic so that a decode
// thread reading a sound sees the same source as the frame.
std::atomic<const FileSource*> gSource{nullptr};

}  // namespace

// Keeps the pointer without owning it, so the source must outlive its use. A null pointer brings
// back the local file system. The release store pairs with the acquire load in fileSource(): a
// thread that sees the pointer also sees the source fully built.
void setFileSource(const FileSource* source) { gSource.store(source, std::memory_order_release); }

const FileSource& fileSource() {
    const FileSource* s = gSource.load(std::memory_order_acquire);
    return s ? *s : kLocal;
}

const FileSource& localFileSource() { return kLocal; }

bool readFile(const std::filesystem::path& file, std::string& out, std::string& err, std::size_t maxBytes) {
    return readFile(fileSource(), file, out, err, maxBytes);
}

// Fills `out` at the very end, so a failed read leaves the caller's string as it was.
bool readFile(const FileSource& source, const std::filesystem::path& file, std::string& out, std::string& err,
              std::size_t maxBytes) {
    auto in = source.open(file, err);
    if (!in) return false;
    std::int64_t size = in->size();
    // A negative size means unknown; the limit is then enforced while reading.
    if (size >= 0 && static_cast<std::uint64_t>(size) > maxBytes) {
        err = "file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::string data;
    // A source that cannot tell its size (or tells wrong) is read in pieces, still
    // never past the limit.
    std::size_t chunk = size > 0 ? static_cast<std::size_t>(size) + 1 : std::size_t{64} << 10;
    for (;;) {
        std::size_t at = data.size();
        std::size_t room = maxBytes - at;  // at <= maxBytes here
        // Asks for at most one byte beyond the limit, which is enough to prove the file too large:
        // with a limit of 10 and a source of unknown size holding 12 bytes, the first read asks
        // for 11, gets 11 and fails. The test against the maximum keeps room + 1 from wrapping to
        // 0 when there is no limit.
        std::size_t want = std::min(chunk, room < std::numeric_limits<std::size_t>::max() ? room + 1 : room);
        data.resize(at + want);
        std::size_t got = in->read(data.data() + at, want);
        data.resize(at + got);
        if (data.size() > maxBytes) {
            err = "file is too large (more than " + std::to_string(maxBytes) + " bytes)";
            return false;
        }
        // Only an empty read is the end: a source may hand out less than asked.
        if (got == 0) break;
        chunk = std::size_t{64} << 10;
    }
    // A read error also ends the loop with an empty read, so it has to be told apart here.
    if (in->failed()) {
        err = "read failed";
        return false;
    }
    out = std::move(data);
    return true;
}

bool readFileHead(const std::filesystem::path& file, std::string& out, std::size_t n, std::string& err) {
    auto in = fileSource().open(file, err);
    if (!in) return false;
    std::string data(n, '\0');
    // Cut to what the read returned: a file shorter than n gives a shorter string, not one padded
    // with zeros.
    data.resize(in->read(data.data(), n));
    if (in->failed()) {
        err = "read failed";
        return false;
    }
    out = std::move(data);
    return true;
}

// Tests by opening, so the answer follows the current source and its permissions, and a local
// folder gives false.
bool isReadableFile(const std::filesystem::path& file) {
    std::string err;
    return fileSource().open(file, err) != nullptr;
}

namespace {

// A name the index may give: one file of this folder, nothing above or beside it.
bool isPlainName(const std::string& n) {
    // The length 3 is needed to include the NUL character; a plain literal would end before it.
    return !n.empty() && n != "." && n != ".." && n.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// An index is a list of names, never near this size.
constexpr std::size_t kMaxIndexBytes = 1u << 20;

// Expects the header on the first line, then one name a line, skipping blank ones. The messages
// lack the file name, which listFolder puts in front. On failure `names` may already hold earlier
// entries.
bool parseIndex(const std::string& text, std::vector<std::string>& names, std::string& err) {
    std::size_t at = 0;
    std::size_t line = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string n = text.substr(at, end - at);
        if (!n.empty() && n.back() == '\r') n.pop_back();
        // For a last line without a newline this lands past the end of the text, which stops the
        // loop.
        at = end + 1;
        ++line;
        if (line == 1) {
            if (n != kFolderIndexHeader) {
                err = "is not a folder index (its first line is not \"" + std::string(kFolderIndexHeader) + "\")";
                return false;
            }
            continue;
        }
        if (n.empty()) continue;
        if (!isPlainName(n)) {
            err = "line " + std::to_string(line) + " ('" + n + "') is not a file of this folder";
            return false;
        }
        names.push_back(std::move(n));
    }
    if (line == 0) {
        err = "is empty";
        return false;
    }
    return true;
}

}  // namespace

FolderListing listFolder(const std::filesystem::path& dir) {
    FolderListing out;
    std::filesystem::path indexFile = dir / std::string(kFolderIndexName);
    std::string text, err;
    // An index, when there is one, decides alone: files lying in the folder but not named in it
    // are not listed.
    if (readFile(indexFile, text, err, kMaxIndexBytes)) {
        out.exists = true;
        std::vector<std::string> names;
        if (!parseIndex(text, names, err)) {
            out.error = indexFile.string() + " " + err;
            return out;
        }
        std::sort(names.begin(), names.end());
        // unique() drops neighbours that are equal, so the sort must come first.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        // A name that is listed but cannot be opened goes to `missing` instead of failing the
        // listing.
        for (auto& n : names) (isReadableFile(dir / n) ? out.files : out.missing).push_back(std::move(n));
        return out;
    }
    // An index that exists but cannot be read is an error; walking the folder instead would hide
    // it.
    if (err != kNoSuchFile) {
        out.exists = true;
        out.error = "cannot read " + indexFile.string() + ": " + err;
        return out;
    }
    std::error_code ec;
    // No such folder is not an error: `exists` stays false and the message empty.
    if (!std::filesystem::is_directory(dir, ec)) return out;
    out.exists = true;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) out.files.push_back(it->path().filename().string());
    // A listing cut short is thrown away, so callers do not take part of a folder for the whole.
    if (ec) {
        out.files.clear();
        out.error = "cannot list " + dir.string() + ": " + ec.message();
        return out;
    }
    // Directory order depends on the file system; sorting gives the same list on each machine.
    std::sort(out.files.begin(), out.files.end());
    return out;
}

// For saves/settings.json this gives "settings.json.tmp-", to which mkstemp adds six characters of
// its own.
std::string atomicTempPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

// Writes beside the target and renames over it, so a reader finds the old content or the new,
// never a half-written file. Failures before the rename leave the old file alone, and the guard
// removes the temporary one.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& err, unsigned mode) {
    std::filesystem::path dir = file.parent_path();
    // A bare file name has no parent. The temporary file has to sit in the target's folder because
    // rename() cannot cross file systems.
    if (dir.empty()) dir = ".";
    std::string tmpl = (dir / atomicTempPrefix(file)).string() + "XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in NUL.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    FdGuard fd(::mkstemp(name.data()));
    if (fd.get() < 0) {
        err = "cannot create a temporary file in " + dir.string() + ": " + lastError();
        return false;
    }
    TempGuard temp(name.data());
    // mkstemp creates the file for its owner alone, hence the fchmod. The fsync must come before
    // the rename, or a crash could leave the new name on a file whose data never reached the disk.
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
    // The temporary name is gone now; without this the guard would try to unlink it.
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

namespace boo {

// The result is lost here: call close() yourself to learn whether everything was written.
FileWriter::~FileWriter() { close(); }

bool FileWriter::open(const std::filesystem::path& file, std::string& err) {
    // Finishes an earlier file first, so its buffered text cannot end up in the new one.
    close();
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        err = "cannot write " + file.string() + ": " + lastError();
        return false;
    }
    ok_ = true;
    return true;
}

void FileWriter::write(std::string_view text) {
    // Text written while no file is open is dropped.
    if (fd_ < 0) return;
    buffer_.append(text);
    // Text goes to the file in blocks of about 16 KiB, so a failure may show up well after the
    // write that caused it.
    if (buffer_.size() >= (std::size_t{16} << 10)) flush();
}

// A failure sticks: ok_ stays false until the next successful open(), even if later writes work.
// The buffer is cleared either way, so failed text is not tried again.
bool FileWriter::flush() {
    if (fd_ < 0) return false;
    if (!buffer_.empty() && !writeAll(fd_, buffer_)) ok_ = false;
    buffer_.clear();
    return ok_;
}

bool FileWriter::close() {
    // A repeated close does nothing more and gives the same answer as the first.
    if (fd_ < 0) return ok_;
    flush();
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    return ok_;
}

}  // namespace boo
