#include <csetjmp>
#include <cstdio>

// clang-format off: the second needs the first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "codec.hpp"

namespace brisvane::image {
namespace {

/// Each scan of a progressive picture costs a pass over all of it, and a file can hold thousands.
constexpr int MAX_SCANS = 100;

/// The library reports errors by not returning. Between `setjmp` and the calls into it there must be
/// no object with a destructor, so everything that needs releasing is here.
class Decompressor {
public:
    Decompressor() = default;
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { jpeg_destroy_decompress(&jpeg_); }

    std::optional<Size> read_header(ByteView data) {
        jpeg_.err = jpeg_std_error(&errors_);
        errors_.error_exit = give_up;
        errors_.emit_message = refuse_missing_data;
        jpeg_.client_data = this;
        if (setjmp(failure_) != 0) return std::nullopt;
        jpeg_create_decompress(&jpeg_);
        jpeg_mem_src(&jpeg_, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&jpeg_, TRUE);
        return Size{jpeg_.image_width, jpeg_.image_height};
    }

    bool read_rows(Image& canvas) {
        progress_.progress_monitor = limit_scans;
        jpeg_.progress = &progress_;
        jpeg_.out_color_space = is_cmyk() ? JCS_CMYK : JCS_EXT_RGBA;
        if (setjmp(failure_) != 0) return false;
        jpeg_start_decompress(&jpeg_);
        while (jpeg_.output_scanline < canvas.height) {
            JSAMPROW row = &canvas.rgba[std::size_t{jpeg_.output_scanline} * canvas.width * sizeof(Pixel)];
            if (jpeg_read_scanlines(&jpeg_, &row, 1) != 1) return false;
        }
        return true;
    }

    [[nodiscard]] bool is_cmyk() const {
        return jpeg_.jpeg_color_space == JCS_CMYK || jpeg_.jpeg_color_space == JCS_YCCK;
    }

private:
    [[noreturn]] static void give_up(j_common_ptr jpeg) {
        std::longjmp(static_cast<Decompressor*>(jpeg->client_data)->failure_, 1);
    }

    /// The library only warns when the data ends early, and paints the rest grey.
    static void refuse_missing_data(j_common_ptr jpeg, int /*level*/) {
        if (jpeg->err->msg_code == JWRN_JPEG_EOF || jpeg->err->msg_code == JWRN_HIT_MARKER) give_up(jpeg);
    }

    static void limit_scans(j_common_ptr jpeg) {
        if (static_cast<Decompressor*>(jpeg->client_data)->jpeg_.input_scan_number > MAX_SCANS) give_up(jpeg);
    }

    jpeg_decompress_struct jpeg_{};
    jpeg_error_mgr errors_{};
    jpeg_progress_mgr progress_{};
    std::jmp_buf failure_{};
};

/// JPEG files store the inks inverted, so each is already the light that it lets through.
void convert_cmyk(Image& canvas) {
    for (auto pixel = canvas.rgba.begin(); pixel != canvas.rgba.end(); pixel += sizeof(Pixel)) {
        for (int ink = 0; ink < 3; ++ink) pixel[ink] = static_cast<std::uint8_t>(pixel[ink] * pixel[3] / 255);
        pixel[3] = 255;
    }
}

std::optional<Size> read_size(ByteView data) {
    return Decompressor().read_header(data);
}

bool read_pixels(ByteView data, Image& canvas) {
    Decompressor jpeg;
    if (!jpeg.read_header(data) || !jpeg.read_rows(canvas)) return false;
    if (jpeg.is_cmyk()) convert_cmyk(canvas);
    return true;
}

}  // namespace

const Codec JPEG_CODEC{read_size, read_pixels};

}  // namespace brisvane::image
