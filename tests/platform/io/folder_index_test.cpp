/*
 * Checks how a folder's files are listed when the folder itself may not be listable, as in an app
 * package. An index file in the folder gives the names; without one the real folder is read, if
 * there is one. The tests write folders to a temporary place and read them directly or through a
 * package source mounted at a made-up path, first with the listing call itself and then through
 * the sprite library and the scene checker. The last two compare the indexes made by the build
 * with what is on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite.hpp"
#include "temp_dir.hpp"

namespace boo {
namespace {

using test::TempDir;
using test::writeAll;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Serves a real folder under a name that exists nowhere on disk, as an app package
// does: files open, folders cannot be listed.
class PackageSource : public FileSource {
public:
    PackageSource(std::filesystem::path mount, std::filesystem::path real)
        : mount_(std::move(mount)), real_(std::move(real)) {}

    // Maps a path under the mount to the real folder by its text alone and refuses everything
    // outside. With a mount of /m, /m/pics/a.png opens pics/a.png in the real folder, while
    // /x/a.png gives ../x/a.png and counts as no such file.
    std::unique_ptr<FileReader> open(const std::filesystem::path& file, std::string& err) const override {
        auto rel = file.lexically_normal().lexically_relative(mount_);
        if (rel.empty() || rel.begin()->string() == "..") {
            err = kNoSuchFile;
            return nullptr;
        }
        return localFileSource().open(real_ / rel, err);
    }

private:
    std::filesystem::path mount_, real_;
};

// Swaps the process-wide file source for the length of a scope. The source is held by address
// only, so it has to be declared before the guard and outlive it.
class SourceInstalled {
public:
    explicit SourceInstalled(const FileSource& s) : before_(&fileSource()) { setFileSource(&s); }
    ~SourceInstalled() { setFileSource(before_); }
    SourceInstalled(const SourceInstalled&) = delete;
    SourceInstalled& operator=(const SourceInstalled&) = delete;

private:
    const FileSource* before_;
};

// Made a std::string so that the index texts below can be joined to it with +.
const std::string kHeader(kFolderIndexHeader);
const std::filesystem::path kMount = "/nowhere-on-disk/boohouse";

// The folder every case starts from: three files and a sub-folder.
void makeFolder(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "sub");
    writeAll(dir / "b.png", "b");
    writeAll(dir / "a.png", "a");
    writeAll(dir / "c.json", "{}");
    writeAll(dir / "sub/deep.png", "d");
}

TEST(FolderIndex, ListsFromTheIndexOrTheFolderAndRefusesWhatLeavesIt) {
    struct Case {
        const char* name;
        // Null and "" are different cases: the first writes no index, the second writes an index
        // file with nothing in it.
        const char* index;  // null: no index file
        bool packaged;      // read through a source whose folders cannot be listed
        std::vector<std::string> files;
        // Names the index gives that cannot be read as files. They are reported here and do not
        // make the listing fail.
        std::vector<std::string> missing;
        const char* error;  // part of the error; "" when none
        // True as soon as an index is there, even a broken one. It is false only for a package
        // without an index, where nothing shows that the folder exists.
        bool exists;
    };
    const std::vector<std::string> all = {"a.png", "b.png", "c.json"};
    const Case cases[] = {
        {"no index: the folder's own files, sorted", nullptr, false, all, {}, "", true},
        {"no index in a package: nothing, and no error", nullptr, true, {}, {}, "", false},
        {"an index, given out of order and twice", "\nc.json\nb.png\na.png\nb.png\n", true, all, {}, "", true},
        {"an index with Windows line ends", "\r\nb.png\r\na.png\r\n", true, {"a.png", "b.png"}, {}, "", true},
        {"an index is what the game sees, not the folder", "\na.png", false, {"a.png"}, {}, "", true},
        {"an index with no files", "\n", true, {}, {}, "", true},
        {"naming a missing file", "\na.png\ngone.png\n", true, {"a.png"}, {"gone.png"}, "", true},
        {"naming a sub-folder", "\na.png\nsub\n", true, {"a.png"}, {"sub"}, "", true},
        {"no header", "a.png\nb.png\n", true, {}, {}, "is not a folder index", true},
        {"an empty file", "", true, {}, {}, "is empty", true},
        {"binary rubbish", "\x89PNG\r\n\x1a\n\0\0", true, {}, {}, "is not a folder index", true},
        {"a path up and out", "\na.png\n../../etc/passwd\n", true, {}, {}, "line 3", true},
        {"the parent folder itself", "\n..\n", true, {}, {}, "not a file of this folder", true},
        {"an absolute path", "\n/etc/passwd\n", false, {}, {}, "not a file of this folder", true},
        {"a file below the folder", "\nsub/deep.png\n", true, {}, {}, "not a file of this folder", true},
        {"a backslash path", "\n..\\secret\n", true, {}, {}, "not a file of this folder", true},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const auto dir = tmp.path / "pics";
        makeFolder(dir);
        // A text that starts with a line end gets the header put in front, so "\na.png" becomes a
        // header line and then a.png. Other texts are written as they are, which makes the cases
        // with no header and with an empty file. The binary text is a C string and is cut at its
        // first zero byte.
        if (c.index)
            writeAll(dir / ".folder-index", (c.index[0] == '\n' || c.index[0] == '\r' ? kHeader : "") + c.index);
        PackageSource package(kMount, tmp.path);
        SourceInstalled use(c.packaged ? static_cast<const FileSource&>(package) : localFileSource());
        // Both paths lead to the same files; only the way they are reached differs.
        FolderListing got = listFolder(c.packaged ? kMount / "pics" : dir);
        EXPECT_THAT(got.files, ElementsAreArray(c.files)) << c.name;
        EXPECT_THAT(got.missing, ElementsAreArray(c.missing)) << c.name;
        if (*c.error)
            EXPECT_THAT(got.error, HasSubstr(c.error)) << c.name;
        else
            EXPECT_THAT(got.error, IsEmpty()) << c.name;
        EXPECT_EQ(got.exists, c.exists) << c.name;
    }
}

TEST(FolderIndex, AHugeIndexIsRefusedUnread) {
    TempDir tmp;
    // A valid header followed by 2 MiB on one line, so the size is what gets it refused and not
    // the header.
    writeAll(tmp.path / ".folder-index", kHeader + "\n" + std::string(2u << 20, 'a'));
    FolderListing got = listFolder(tmp.path);
    EXPECT_THAT(got.error, HasSubstr("too large"));
    EXPECT_THAT(got.files, IsEmpty());
}

// A picture of the given size: the signature and header are all the library reads first.
std::string pngOf(int w, int h) {
    // The length of 16 covers the signature (8), the chunk length (4) and the name IHDR (4), and
    // keeps the zero bytes in the literal.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the highest first: 8 becomes 0, 0, 0, 8.
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>((v >> shift) & 0xff));
    return s;
}

TEST(FolderIndex, ThePicturesOfAPackagedFolderAreFoundInNameOrder) {
    struct Case {
        const char* name;
        const char* index;
        std::vector<std::string> want;
    };
    // The index gives zebra before apple, but the pictures come back by name. The @2x file does
    // not count as a picture of its own, and notes.txt is passed over. A path leading out of the
    // folder loses even the good apple.png beside it.
    const Case cases[] = {
        {"indexed", "\nzebra.png\nzebra@2x.png\napple.png\nnotes.txt\nmouse.png\n", {"apple", "mouse", "zebra"}},
        {"not indexed: a package cannot be listed", nullptr, {}},
        {"a hostile index lists nothing", "\napple.png\n../../../secret.png\n", {}},
        {"a missing picture is left out", "\napple.png\nghost.png\n", {"apple"}},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const auto dir = tmp.path / "cards";
        std::filesystem::create_directories(dir);
        for (const char* n : {"zebra.png", "zebra@2x.png", "apple.png", "mouse.png"}) writeAll(dir / n, pngOf(8, 8));
        writeAll(tmp.path / "secret.png", pngOf(8, 8));
        if (c.index) writeAll(dir / ".folder-index", kHeader + c.index);
        PackageSource package(kMount, tmp.path);
        SourceInstalled use(package);
        Engine engine;
        SpriteLibrary& sprites = engine.system<SpriteLibrary>();
        sprites.setRoots({kMount});
        std::vector<std::string> got;
        // Names come without folder or extension, in the order the library returned them.
        for (const Sprite* s : sprites.loadAll("cards")) got.push_back(s->name);
        EXPECT_THAT(got, ElementsAreArray(c.want)) << c.name;
    }
}

TEST(FolderIndex, CheckingAPackagedGameGoesThroughEverySceneTheIndexNames) {
    const std::filesystem::path fixtures = std::filesystem::path(BOO_FIXTURES_DIR) / "io";
    TempDir tmp;
    // Works on copies, so the broken scene and the changing indexes never touch the shared
    // fixtures.
    std::filesystem::copy(fixtures / "scenes", tmp.path / "scenes", std::filesystem::copy_options::recursive);
    std::filesystem::copy(fixtures / "assets", tmp.path / "assets", std::filesystem::copy_options::recursive);
    // A scene the build list does not name, broken, so that checking it shows.
    writeAll(tmp.path / "scenes/Stray.json", "{ not a scene");
    struct Case {
        const char* name;
        const char* index;
        const char* want;  // part of some error
    };
    // Each case looks for one telling piece of text. Other errors may be reported beside it, for
    // the stray scene stays in the folder throughout.
    const Case cases[] = {
        {"indexed, the stray scene is checked", "\nHouseOutDoor.json\nStray.json\nbuild.json\n", "Stray.json"},
        {"an indexed scene that is not there", "\nHouseOutDoor.json\nGone.json\n", "names 'Gone.json'"},
        {"a broken index", "\n../HouseOutDoor.json\n", "cannot list the scene folder"},
        {"no index and a package", nullptr, "there is no such folder"},
    };
    for (const Case& c : cases) {
        // All cases share one folder, so the index of the case before has to go first; otherwise
        // the last case would find one. Removing a file that is not there is no error.
        std::filesystem::remove(tmp.path / "scenes/.folder-index");
        if (c.index) writeAll(tmp.path / "scenes/.folder-index", kHeader + c.index);
        PackageSource package(kMount, tmp.path);
        SourceInstalled use(package);
        Engine engine;
        engine.system<SpriteLibrary>().setRoots({kMount / "assets"});
        SceneLoader& loader = engine.system<SceneLoader>();
        loader.setSceneDir(kMount / "scenes");
        std::string all;
        // Joined into one text, so the order and number of errors do not matter.
        for (const SceneError& e : loader.validateAll()) all += e.file + ": " + e.message + "\n";
        EXPECT_THAT(all, HasSubstr(c.want)) << c.name;
    }
}

// The cook's indexes say exactly what is in each folder, so an installed game
// lists what the build tree does.
TEST(FolderIndex, EveryCookedPictureFolderIsIndexedTrue) {
    const std::filesystem::path cooked = std::filesystem::path(BOO_COOKED_DIR) / "sprites";
    // Counted so that the test cannot pass by finding no folders to check.
    int folders = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(cooked)) {
        if (!e.is_directory()) continue;
        std::vector<std::string> onDisk;
        for (auto& f : std::filesystem::directory_iterator(e.path()))
            if (f.is_regular_file() && f.path().filename() != ".folder-index")
                onDisk.push_back(f.path().filename().string());
        // A folder that holds only other folders needs no index.
        if (onDisk.empty()) continue;
        // Directory iteration has no fixed order, while the listing is sorted.
        std::sort(onDisk.begin(), onDisk.end());
        ++folders;
        ASSERT_TRUE(std::filesystem::exists(e.path() / ".folder-index")) << e.path();
        // The index is used in place of the real folder, so an outdated one shows up here: a
        // deleted picture as missing, a new one as a difference in the files.
        FolderListing got = listFolder(e.path());
        EXPECT_THAT(got.error, IsEmpty()) << e.path();
        EXPECT_THAT(got.missing, IsEmpty()) << e.path();
        EXPECT_THAT(got.files, ElementsAreArray(onDisk)) << e.path();
    }
    EXPECT_GT(folders, 0);
}

TEST(FolderIndex, TheSceneIndexNamesEverySceneFile) {
    const std::filesystem::path index = BOO_SCENE_INDEX;
    const std::filesystem::path scenes = std::filesystem::path(BOO_SOURCE_DIR) / "scenes";
    std::vector<std::string> onDisk;
    // Takes only .json files directly in the folder, so prefabs in sub-folders are not expected in
    // the index.
    for (auto& f : std::filesystem::directory_iterator(scenes))
        if (f.is_regular_file() && f.path().extension() == ".json") onDisk.push_back(f.path().filename().string());
    std::sort(onDisk.begin(), onDisk.end());
    // Read as it is installed: beside the scenes, through a package.
    TempDir tmp;
    std::filesystem::copy(scenes, tmp.path / "scenes", std::filesystem::copy_options::recursive);
    // Overwrites, because the copied folder may already have an index of its own and the one from
    // the build is the one to test.
    std::filesystem::copy_file(index, tmp.path / "scenes/.folder-index",
                               std::filesystem::copy_options::overwrite_existing);
    // A package cannot fall back on listing the real folder, so the names below can only have come
    // from the index.
    PackageSource package(kMount, tmp.path);
    SourceInstalled use(package);
    FolderListing got = listFolder(kMount / "scenes");
    EXPECT_THAT(got.error, IsEmpty());
    EXPECT_THAT(got.missing, IsEmpty());
    EXPECT_THAT(got.files, ElementsAreArray(onDisk));
}

}  // namespace
}  // namespace boo
