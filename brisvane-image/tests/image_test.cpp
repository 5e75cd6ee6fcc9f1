#include "brisvane/image/image.hpp"

#include <gtest/gtest.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/testing/host.hpp"

namespace brisvane::image {
namespace {

using Pixel = std::array<int, 4>;

constexpr Limits GENEROUS{1 << 24};
constexpr std::array<Pixel, 4> QUARTERS{
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};

Pixel pixel_at(const Image& image, std::size_t x, std::size_t y) {
    const std::uint8_t* pixel = &image.rgba.at((y * image.width + x) * 4);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

/// A picture of 35 x 32 pixels in four colours, as ImageMagick writes it with these arguments.
Bytes encoded(std::string_view arguments) {
    std::string pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 35; ++x) {
            for (const int channel : QUARTERS.at((y < 16 ? 0 : 2) + (x < 16 ? 0 : 1))) {
                pixels += static_cast<char>(channel);
            }
        }
    }
    std::vector<std::string> command{"convert", "-size", "35x32", "-depth", "8", "rgba:-"};
    for (const auto word : split_words(arguments)) command.emplace_back(word);
    return to_bytes(testing::output_on_host(command, pixels));
}

TEST(Image, DecodesEveryVarietyAndRefusesItCutOff) {
    const std::pair<Format, const char*> varieties[] = {
        {Format::Png, "png32:-"},
        {Format::Png, "png8:-"},
        {Format::Png, "-interlace PNG png48:-"},
        {Format::Jpeg, "-quality 95 jpg:-"},
        {Format::Jpeg, "-quality 95 -interlace JPEG jpg:-"},
        {Format::Jpeg, "-quality 95 -colorspace CMYK jpg:-"},
        {Format::Gif, "gif:-"},
        {Format::Gif, "-interlace GIF gif:-"},
        {Format::WebP, "-define webp:lossless=true webp:-"},
        {Format::WebP, "-quality 95 webp:-"},
        {Format::Bmp, "bmp:-"},
        {Format::Bmp, "-alpha off -type TrueColor bmp3:-"},
        {Format::Bmp, "-alpha off -type Palette -compress None bmp3:-"},
        {Format::Bmp, "-alpha off -type Palette -compress RLE bmp3:-"},
        {Format::Bmp, "-alpha off -type TrueColor -define bmp:subtype=RGB565 bmp:-"},
        {Format::Bmp, "-alpha off -type TrueColor bmp2:-"},
    };
    for (const auto& [format, arguments] : varieties) {
        SCOPED_TRACE(arguments);
        const Bytes file = encoded(arguments);
        EXPECT_EQ(probe(file).value().format, format);
        const auto image = decode(file, GENEROUS);
        ASSERT_TRUE(image);
        ASSERT_EQ(std::pair(image->width, image->height), std::pair(35U, 32U));
        for (std::size_t quarter = 0; quarter < 4; ++quarter) {
            const Pixel pixel = pixel_at(*image, quarter % 2 == 0 ? 5 : 33, quarter < 2 ? 5 : 27);
            for (std::size_t at = 0; at < 4; ++at) EXPECT_NEAR(pixel[at], QUARTERS[quarter][at], 12);
        }
        EXPECT_EQ(decode(file, {35 * 32 - 1}).error(), ImageError::TooManyPixels);
        // A PNG can end in chunks of text, so it is cut in its pixels.
        const std::size_t cut = format == Format::Png ? chars_of(file).find("IDAT") + 12 : file.size() - 16;
        EXPECT_EQ(decode(ByteView(file).first(cut), GENEROUS), fail(ImageError::Damaged));
    }
}

TEST(Image, KeepsTransparencyAndShowsTheFirstFrame) {
    for (const char* output : {"gif:-", "-define webp:lossless=true webp:-"}) {
        const Bytes file = encoded(std::string("-transparent white ( +clone -negate ) ") + output);
        const Image image = decode(file, GENEROUS).value();
        EXPECT_EQ(pixel_at(image, 0, 0), QUARTERS[0]) << output;
        EXPECT_EQ(pixel_at(image, 34, 31)[3], 0) << output;
    }
}

TEST(Image, TheHeaderAloneDecidesAboutTheSize) {
    const auto gif_header = [](std::uint16_t width, std::uint16_t height) {
        Bytes header = to_bytes("GIF89a");
        ByteWriter(header).u16_le(width).u16_le(height);
        return header;
    };
    EXPECT_EQ(probe(gif_header(65535, 65535))->pixels(), 65535ULL * 65535);
    EXPECT_EQ(decode(gif_header(65535, 65535), GENEROUS), fail(ImageError::TooManyPixels));
    EXPECT_EQ(probe(gif_header(0, 100)), fail(ImageError::Damaged));
    EXPECT_EQ(probe(bytes_of("just text")), fail(ImageError::UnknownFormat));
}

TEST(Image, ShrinksInProportion) {
    const auto shrunk = [](std::uint32_t width, std::uint32_t height) {
        const Image image = shrink_to_fit({width, height, Bytes(4ULL * width * height, 200)}, 64);
        EXPECT_EQ(image.rgba, Bytes(4ULL * image.width * image.height, 200));
        return std::pair(image.width, image.height);
    };
    EXPECT_EQ(shrunk(64, 64), std::pair(64U, 64U));
    EXPECT_EQ(shrunk(100, 40), std::pair(64U, 26U));
    EXPECT_EQ(shrunk(64, 65), std::pair(63U, 64U));
    EXPECT_EQ(shrunk(1, 1000), std::pair(1U, 64U));
}

TEST(Image, InvisiblePixelsDoNotTintAShrunkPicture) {
    const Image image = shrink_to_fit({2, 1, {255, 0, 0, 255, 0, 255, 0, 0}}, 1);
    EXPECT_EQ(pixel_at(image, 0, 0), (Pixel{255, 0, 0, 128}));
}

}  // namespace
}  // namespace brisvane::image
