// Every third-party file in the art sources is named in assets/CREDITS.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Walks the emoji folder and looks for the path of each .svg file in the text of assets/CREDITS; a
// missing name does not end the walk, so one run lists them all.
TEST(Credits, NameEveryEmojiFileAndItsLicence) {
    namespace fs = std::filesystem;
    fs::path root = BOO_SOURCE_DIR;
    std::ifstream in(root / "assets/CREDITS");
    ASSERT_TRUE(in) << "assets/CREDITS is missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string credits = text.str();
    EXPECT_NE(credits.find("MIT"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "assets/art/emoji/LICENSE-fluentui-emoji.txt"));
    for (auto& e : fs::recursive_directory_iterator(root / "assets/art/emoji")) {
        if (e.path().extension() != ".svg") continue;
        // The path is relative to the root with forward slashes, the form CREDITS must use.
        std::string rel = fs::relative(e.path(), root).generic_string();
        EXPECT_NE(credits.find(rel), std::string::npos) << rel << " is not in assets/CREDITS";
    }
}

}  // namespace
