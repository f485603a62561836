#pragma once
// The game's file layer. Every read of game data (scenes, sprites and their side
// files, animation clips, sounds, recordings, settings) goes through a FileSource, so
// that data kept somewhere other than a plain folder (an app package on a phone, the
// page's packs in a browser) is read the same way. Writing only ever goes to the data
// folder or to a file named on the command line, which are real folders everywhere.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boo {

/// What a source reports for a file that is not there.
inline constexpr std::string_view kNoSuchFile = "no such file";

/// A file open for reading.
class FileReader {
public:
    virtual ~FileReader() = default;
    /// The size in bytes, or -1 when the source cannot tell before reading.
    virtual std::int64_t size() = 0;
    /// Up to `n` bytes; fewer only at the end of the file or on an error.
    virtual std::size_t read(void* into, std::size_t n) = 0;
    /// True once a read has failed (as opposed to reaching the end).
    virtual bool failed() const = 0;
};

/// Where files are read from. The default reads the local file system; the SDL
/// binding installs one on SDL_RWops, which also reads inside an app package.
class FileSource {
public:
    virtual ~FileSource() = default;
    /// Opens a regular file; null with `err` set ("no such file" when it is not there).
    virtual std::unique_ptr<FileReader> open(const std::filesystem::path& file, std::string& err) const = 0;
};

/// Reads through `source` from now on (null: the local file system again). The
/// source is process-wide like the file system it stands for, holds no game state
/// and must outlive its use; a binding sets it once before the first engine starts.
void setFileSource(const FileSource* source);
const FileSource& fileSource();

/// The local file system source (what tests and the headless build read through).
const FileSource& localFileSource();

/// Reads a whole file. False with `err` set when it is missing, unreadable or
/// larger than `maxBytes` (hostile or broken data never gets loaded whole).
bool readFile(const std::filesystem::path& file, std::string& out, std::string& err, std::size_t maxBytes = 16u << 20);

/// The same through a given source (a system file such as /proc's, not game data).
bool readFile(const FileSource& source, const std::filesystem::path& file, std::string& out, std::string& err,
              std::size_t maxBytes);

/// The same for text (scene files, side files, settings); the bytes are not changed.
inline bool readTextFile(const std::filesystem::path& file, std::string& out, std::string& err,
                         std::size_t maxBytes = 16u << 20) {
    return readFile(file, out, err, maxBytes);
}

/// The first `n` bytes of a file (fewer when it is shorter): for reading a header.
bool readFileHead(const std::filesystem::path& file, std::string& out, std::size_t n, std::string& err);

/// True when the file can be opened for reading.
bool isReadableFile(const std::filesystem::path& file);

/// The file a cooked folder keeps its own list in: an app package or the page's packs
/// cannot be listed, so the cook writes one beside the files: the header line, then
/// one file name a line.
inline constexpr std::string_view kFolderIndexName = ".folder-index";
inline constexpr std::string_view kFolderIndexHeader = "boohouse folder index 1";

/// The files of a folder the game lists (a picture folder, the scene folder).
struct FolderListing {
    std::vector<std::string> files;    // plain names, sorted, each there to be read
    std::vector<std::string> missing;  // names the index gives that cannot be read
    std::string error;                 // why nothing could be listed; empty when fine
    bool exists = false;               // false when there is neither an index nor a folder
};

/// Lists `dir` from its index, read through the file layer; without one (the source
/// tree, tests) from the folder itself. A broken index, or one naming anything but a
/// plain file of the folder, lists nothing and says why.
FolderListing listFolder(const std::filesystem::path& dir);

/// Replaces `file` with `data` so that a crash leaves either the old or the new
/// content, never a torn file: a temporary file in the same folder is written,
/// flushed to disk and renamed over the old one.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& err,
                         unsigned mode = 0644);

/// The prefix of the temporary files writeFileAtomically leaves behind when the
/// process dies between writing and renaming ("settings.json.tmp-").
std::string atomicTempPrefix(const std::filesystem::path& file);

/// A file written as it goes (a session recording): emptied on open, written in
/// small batches, flushed on flush() and when closed.
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open(const std::filesystem::path& file, std::string& err);
    bool isOpen() const { return fd_ >= 0; }
    /// False once anything failed to reach the file (the disk full, the file gone).
    bool ok() const { return ok_; }
    void write(std::string_view text);
    bool flush();
    /// Flushes and closes; false when something written never reached the file.
    bool close();

private:
    int fd_ = -1;
    bool ok_ = true;
    std::string buffer_;
};

}  // namespace boo
