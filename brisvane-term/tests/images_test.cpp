/*
 * Tests inline images from the escape sequence to the pieces drawn on the screen. `picture` makes
 * a file, `inline_image` wraps it in a sequence, `show` feeds it and plays the part of the
 * decoder, and `pieces` writes what is drawn as text to compare. The usual cell is 8 by 16 pixels,
 * so the usual picture of 32 by 32 takes 4 columns and 2 rows.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "brisvane/base/encoding.hpp"
#include "test_terminal.hpp"

namespace brisvane::term {
namespace {

/// A white BMP. The width must be a multiple of 4.
std::string picture(std::uint32_t width, std::uint32_t height) {
    // Rows of a BMP are padded to 4 bytes. A width that is a multiple of 4 needs no padding at 3
    // bytes a pixel.
    const std::uint32_t pixel_bytes = width * height * 3;
    std::string file = "BM";
    // The two letters and these 13 fields of 4 bytes make the 54 bytes of the headers. The field
    // with 24 holds two numbers of 16 bits: 1 plane, then 24 bits per pixel.
    for (const std::uint32_t field :
         {54 + pixel_bytes, 0U, 54U, 40U, width, height, 24U << 16 | 1, 0U, pixel_bytes, 0U, 0U, 0U, 0U}) {
        // The lowest byte comes first, as BMP wants it.
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<char>(field >> shift));
    }
    return file + std::string(pixel_bytes, '\xFF');
}

/// Four columns and two rows of the usual cells.
const std::string PICTURE = picture(32, 32);
constexpr std::uint64_t PICTURE_PIXELS = std::uint64_t{32} * 32;

std::string inline_image(std::string_view arguments = "", std::string_view file = PICTURE) {
    // The arguments come after `inline=1`, so a test can override it with `inline=0`.
    return fmt::format("\e]1337;File=name=eA==;inline=1;{}:{}\a", arguments, base64_encode(bytes_of(file)));
}

void show(TestTerminal& terminal, std::string_view output) {
    terminal.feed(output);
    // An image can lose its cells before it is decoded, so each request is checked again before
    // its result is stored.
    for (const ImageRequest& request : terminal.take_image_requests()) {
        if (terminal.wants_image(request.id)) terminal.store_inline_image(decode_inline_image(request));
    }
}

/// Each piece as its row and column, its size in cells and the left and top of its part of the texture.
std::string pieces(const TestTerminal& terminal) {
    std::string text;
    for (const ImageDraw& draw : terminal.copy_screen().images) {
        text += fmt::format("[{},{} {}x{} from {},{}]", draw.row, draw.column, draw.width, draw.height,
                            draw.texture.min_u, draw.texture.min_v);
    }
    return text;
}

TEST(Images, ReserveTheirCellsBeforeTheyAreDecoded) {
    TestTerminal terminal(10, 4);
    // Feeding single bytes shows that a sequence may be split anywhere.
    for (const char& byte : "a" + inline_image() + "b") terminal.feed({&byte, 1});
    // The image takes columns 1 to 4 of two rows, and the text goes on after its last row, so "b"
    // is at column 5 of the second.
    EXPECT_EQ(terminal.rows(), "a|     b|||");
    EXPECT_EQ(pieces(terminal), "");

    // Feeds nothing new, but decodes the request that is still waiting.
    show(terminal, "");
    ASSERT_EQ(pieces(terminal), "[0,1 4x1 from 0,0][1,1 4x1 from 0,0.5]");
    const ImageDraw last = terminal.copy_screen().images.back();
    EXPECT_EQ(last.texture, (TextureRegion{0, 0.5, 1, 1}));
    EXPECT_EQ(last.image->pixels, Bytes(PICTURE_PIXELS * 4, 0xFF));
}

TEST(Images, TakeTheRequestedSize) {
    for (const auto& [arguments, expected] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"width=auto;height=0", "4x2"},
             {"width=6", "6x3"},
             {"height=24px", "3x1.5"},
             {"width=50%", "10x5"},
             {"width=16;height=3", "6x3"},
             {"height=100", "20x10"},
             {"width=16;height=10%;preserveAspectRatio=0", "16x2"},
             {"width=1;preserveAspectRatio=0", "1x2"},
             {"width=4000000000;height=4000000000", "20x500"},
         }) {
        // The history is long enough to keep the top of an image that is taller than the screen.
        TestTerminal terminal(20, 20, 1000);
        show(terminal, inline_image(arguments));
        const auto draws = terminal.copy_screen().images;
        ASSERT_FALSE(draws.empty()) << arguments;
        // The image starts on the first line of all, so the lines in the history, the row of the
        // last piece and its height add up to the rows it takes. A height of 24 pixels gives row 1
        // and half a row, which is 1.5.
        const float rows =
            static_cast<float>(terminal.viewport().history_lines + draws.back().row) + draws.back().height;
        EXPECT_EQ(fmt::format("{}x{}", draws[0].width, rows), expected) << arguments;
    }

    // Four columns do not fit into two, so the image is halved in both directions.
    TestTerminal narrow(2, 4);
    show(narrow, inline_image());
    EXPECT_EQ(pieces(narrow), "[0,0 2x1 from 0,0]");
}

TEST(Images, MoveAndGoWithTheirCells) {
    // After the image the cursor is on its second row, at column 4. `\e[1K` therefore erases the
    // second row's piece, which leaves the first row to be changed alone. An "x" in its second
    // cell splits it into a piece of one column and one of two, the latter from the middle of the
    // texture.
    for (const auto& [what, output, expected] : std::initializer_list<Case>{
             {"scrolled", "\n\n", "[0,0 4x1 from 0,0.5]"},
             {"overwritten", "\e[1K\e[1;2Hx", "[0,0 1x1 from 0,0][0,2 2x1 from 0.5,0]"},
             {"shifted", "\e[1K\e[H\e[P", "[0,0 3x1 from 0.25,0]"},
             {"pushed over the edge", "\e[1K\e[H\e[4@", "[0,4 2x1 from 0,0]"},
             {"erased", "\e[2J", ""},
             {"behind the alternate screen", "\e[?1049h", ""},
         }) {
        TestTerminal terminal(6, 3);
        show(terminal, inline_image() + output);
        EXPECT_EQ(pieces(terminal), expected) << what;
    }
}

TEST(Images, AreClippedByANarrowWindowAndReturn) {
    TestTerminal terminal(6, 3);
    // The newlines move both rows of the image into the history, which the view is then scrolled
    // to.
    show(terminal, inline_image() + "\r\n\n\n");
    terminal.apply_scroll(ScrollStep::Top);
    terminal.resize(3, 3);
    EXPECT_EQ(pieces(terminal), "[0,0 3x1 from 0,0][1,0 3x1 from 0,0.5]");
    // The narrow window hid the fourth column without removing it, so it is back once there is
    // room.
    terminal.resize(8, 3);
    EXPECT_EQ(pieces(terminal), "[0,0 4x1 from 0,0][1,0 4x1 from 0,0.5]");
}

TEST(Images, AreReleasedWithTheirLastCell) {
    // The last cell goes by being overwritten, by leaving a history of only 2 lines, or by a new
    // image in its place.
    for (const std::string& removal :
         {std::string("\e[Hxxxx\r\nxxxx"), std::string(9, '\n'), "\e[H" + inline_image()}) {
        TestTerminal terminal(6, 3, 2);
        show(terminal, inline_image());
        // A weak pointer does not keep the image alive, so it can show when the terminal lets go
        // of it.
        const std::weak_ptr<const InlineImage> image = terminal.copy_screen().images.at(0).image;
        const ImageId id = image.lock()->id;
        EXPECT_TRUE(terminal.wants_image(id));
        terminal.feed(removal);
        // Asked before `expired`, as this call also drops the attachments that are no longer used.
        EXPECT_FALSE(terminal.wants_image(id));
        EXPECT_TRUE(image.expired());
    }
}

TEST(Images, ComeInParts) {
    const std::string whole = base64_encode(bytes_of(PICTURE));
    const auto in_parts = [](std::string_view first, std::string_view second, std::string_view between) {
        TestTerminal terminal(6, 3);
        show(
            terminal,
            fmt::format("\e]1337;MultipartFile=inline=1;width=2\a\e]1337;FilePart={}{}\e]1337;FilePart={}\e\\"
                        "\e]1337;FileEnd\a\e]1337;FileEnd\a",
                        first, between, second));
        return pieces(terminal);
    };
    // 201 is not a multiple of 4, so a group of Base64 characters is split between the parts. A
    // title set between them does not disturb the transfer.
    EXPECT_EQ(in_parts(whole.substr(0, 201), whole.substr(201), "\a\e]2;title\a"), "[0,0 2x1 from 0,0]");
    // Here each part is encoded on its own. 100 bytes are not a multiple of 3, so the first part
    // ends in padding in the middle of the file.
    EXPECT_EQ(in_parts(base64_encode(bytes_of(PICTURE).first(100)),
                       base64_encode(bytes_of(PICTURE).subspan(100)), "\a"),
              "[0,0 2x1 from 0,0]");
    // The cancel character breaks off the first part, and no image comes of the rest.
    EXPECT_EQ(in_parts(whole.substr(0, 200), whole.substr(200), "\x18"), "");
}

TEST(Images, AreIgnoredWhenRefused) {
    // Both limits are exactly those of the usual picture, which the last step shows to be
    // accepted.
    const ImageLimits limits{.max_encoded_bytes = PICTURE.size(), .max_pixels = PICTURE_PIXELS};
    TestTerminal terminal({.settings = {.images = limits}, .size = {6, 2}});
    // One byte more is too long, and 36 by 32 pixels are too many. That file is cut to 99 bytes,
    // so that its length cannot be the reason.
    for (const std::string& refused :
         {inline_image("inline=0"), inline_image("", "no picture"), inline_image("", PICTURE + "x"),
          inline_image("", picture(36, 32).substr(0, 99)),
          std::string("\e]1337;File=inline=1:not Base64\a")}) {
        terminal.feed("\r" + refused + "x");
        // A refused image reserves no cells, so "x" is written in the first column.
        EXPECT_EQ(terminal.rows(), "x||");
        EXPECT_TRUE(terminal.take_image_requests().empty());
    }
    // The header is good and the size allowed, but the pixels are cut short, so nothing is drawn
    // after decoding.
    show(terminal, "\r" + inline_image("", PICTURE.substr(0, 99)));
    EXPECT_EQ(pieces(terminal), "");
    show(terminal, "\r" + inline_image());
    EXPECT_NE(pieces(terminal), "");
}

TEST(Images, MakeWayForNewerOnesBeyondTheBudget) {
    // The budget is 8192 bytes, which is two decoded pictures of 4096.
    TestTerminal terminal(
        {.settings = {.images = {.max_session_bytes = 2 * PICTURE_PIXELS * 4}}, .size = {6, 4}});
    for (int count = 0; count < 3; ++count) show(terminal, inline_image("height=1") + "\r\n");
    // This one needs 16384 bytes, more than the whole budget. It is not shown and does not push
    // out the two that are.
    show(terminal, inline_image("height=1", picture(64, 64)));
    EXPECT_EQ(pieces(terminal), "[1,0 2x1 from 0,0][2,0 2x1 from 0,0]");
    terminal.apply_settings({.images = {.max_session_bytes = PICTURE_PIXELS * 4}});
    EXPECT_EQ(pieces(terminal), "[2,0 2x1 from 0,0]");

    // Nobody takes the requests in between, and of the nine only one is left waiting.
    for (int count = 0; count < 9; ++count) terminal.feed(inline_image());
    EXPECT_EQ(terminal.take_image_requests().size(), 1U);
}

TEST(Images, AreShrunkToATextureAndNeverShareAnId) {
    TestTerminal first(6, 3);
    TestTerminal second(6, 3);
    show(first, inline_image("", picture(8192, 2)));
    show(second, inline_image());
    // Holds the image itself, as the screen copy it comes from is gone after this line.
    const auto image = first.copy_screen().images.at(0).image;
    EXPECT_EQ(image->width, 4096U);
    EXPECT_NE(image->id, second.copy_screen().images.at(0).image->id);
}

}  // namespace
}  // namespace brisvane::term
