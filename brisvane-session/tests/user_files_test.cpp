/*
 * Checks what becomes of files that a user hands over, either dropped for pasting or chosen as a
 * background. Each test writes real files into a temporary folder and passes their paths to the
 * code under test. Dropped files are decoded, classed as text or not and held to a common size
 * limit. Background images are checked, copied under a name made from their contents, then loaded
 * and scaled.
 */
#include <gtest/gtest.h>

#include "brisvane/config/backgrounds.hpp"
#include "brisvane/session/background_image.hpp"
#include "brisvane/session/dropped_files.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/host.hpp"

namespace brisvane::session {
namespace {

using namespace std::string_literals;

class UserFiles : public ::testing::Test {
protected:
    Path file(std::string_view name, std::string_view content) {
        const Path path = folder / path_from_utf8(name);
        testing::write_file(path, content);
        return path;
    }

    testing::TempDir folder;
};

TEST_F(UserFiles, DroppedFilesAreDecodedAndJudged) {
    using enum FileTextClass;
    // A byte order mark picks the encoding and is dropped. In "little", 3D D8 00 DE is the
    // surrogate pair D83D DE00, one emoji; "big" ends in half a pair and "odd" in half a unit, so
    // both get U+FFFD. The `s` suffix keeps the zero bytes, at which a plain literal would end.
    // ".zip" is a name without an extension, hence `Text`.
    const struct {
        std::string name, content, text;
        FileTextClass text_class;
    } cases[] = {
        {"README", "\xEF\xBB\xBF日\t\r\n", "日\t\r\n", Text},
        {"little", "\xFF\xFEx\0\x3D\xD8\0\xDE"s, "x😀", Text},
        {"big", "\xFE\xFF\0x\xD8\x3D"s, "x\uFFFD", NotTextContent},
        {"odd", "\xFF\xFEx\0y"s, "x\uFFFD", NotTextContent},
        {"notes.TXT", "caf\xE9", "caf\uFFFD", NotTextContent},
        {"escape", "\x1B[m", "\x1B[m", NotTextContent},
        {"archive.ZIP", "x", "x", NotTextName},
        {".zip", "", "", Text},
    };
    for (const auto& [name, content, text, text_class] : cases) {
        const FileText read = read_text_files_for_paste({{file(name, content)}}).value().at(0);
        EXPECT_EQ(read.text, text) << name;
        EXPECT_EQ(read.text_class, text_class) << name;
    }
}

TEST_F(UserFiles, DroppedFilesShareOneLimit) {
    // Two halves hit the limit exactly and pass, which also shows that joining adds no separator
    // here; one byte more is refused.
    const Path half = file("half", std::string(MAX_PASTED_FILE_BYTES / 2, 'x'));
    EXPECT_EQ(join_file_texts(read_text_files_for_paste({{half, half}}).value()).size(),
              MAX_PASTED_FILE_BYTES);
    EXPECT_EQ(describe(read_text_files_for_paste({{half, half, file("one", "x")}}).error()),
              "The files are larger than 1024 KiB together.");
    EXPECT_TRUE(describe(read_text_files_for_paste({{folder.path()}}).error())
                    .ends_with("only files can be pasted."));
}

TEST_F(UserFiles, ABackgroundIsCopiedOnceUnderItsContentsName) {
    const std::string jpeg = testing::output_on_host({"convert", "-size", "5000x20", "xc:red", "jpg:-"});
    const Path config_dir = folder / "config";
    // The name says PNG but the bytes are JPEG: the contents decide, and the copy below ends in
    // ".jpg".
    EXPECT_TRUE(check_background_image(file("My 写真.png", jpeg)));
    EXPECT_EQ(describe(check_background_image(file("notes.png", "BM")).error()),
              "not a PNG, JPEG, GIF or WebP image");
    // Checking alone must write nothing.
    EXPECT_FALSE(std::filesystem::exists(config_dir));
    const Path copy = import_background_image(config_dir, file("My 写真.png", jpeg)).value();
    const std::string digest = testing::output_on_host({"sha256sum"}, jpeg).substr(0, 32);
    EXPECT_EQ(display_path(copy.filename()), "My_写真-" + digest + ".jpg");
    EXPECT_TRUE(config::in_backgrounds_dir(config_dir, copy));
    // Importing the copy again gives the same path, with no second digest added.
    EXPECT_EQ(import_background_image(config_dir, copy).value(), copy);
    const image::Image loaded = load_background_image(copy).value();
    // 5000 by 20 is scaled to a width of 4096: 20 * 4096 / 5000 = 16.384, so 16 rows.
    EXPECT_EQ(std::pair(loaded.width, loaded.height), std::pair(4096U, 16U));

    // The GIF is only a header, whose little-endian size reads 0x4001 by 0x4000, or 16385 by
    // 16384.
    const std::pair<std::string, std::string> unusable[] = {
        {"BM and more", "not a PNG, JPEG, GIF or WebP image"},
        {"GIF89a\x01\x40\0\x40"s, "the image has too many pixels"},
        {jpeg.substr(0, jpeg.size() - 100), "the image is damaged"},
    };
    for (const auto& [content, error] : unusable)
        EXPECT_EQ(describe(load_background_image(file("x.png", content)).error()), error);
}

}  // namespace
}  // namespace brisvane::session
