/*
 * Shrinks a picture with a triangle filter, first down and then across. For each target row,
 * `shrink_to_fit` blends the source rows named by one `Taps` into a row of `Mix`, then blends that
 * row's columns into pixels. The sums stay weighted by alpha until `Mix::pixel` divides it out.
 */
#include <algorithm>
#include <cmath>

#include "codec.hpp"

namespace brisvane::image {
namespace {

/// A weighted sum of pixels. Colours count by their alpha, so that invisible ones do not bleed in.
struct Mix {
    // Red, green and blue, each multiplied by alpha, then alpha itself.
    std::array<float, 4> sums{};

    void add(const std::uint8_t* pixel, float weight) {
        const float alpha = weight * pixel[3];
        for (std::size_t channel = 0; channel < 3; ++channel) sums[channel] += alpha * pixel[channel];
        sums[3] += alpha;
    }

    void add(const Mix& other, float weight) {
        for (std::size_t channel = 0; channel < 4; ++channel) sums[channel] += weight * other.sums[channel];
    }

    [[nodiscard]] Pixel pixel() const {
        // Nothing visible was added, and dividing would be by zero.
        if (sums[3] <= 0) return {};
        const auto byte = [](float value) {
            return static_cast<std::uint8_t>(std::min(value + 0.5F, 255.0F));
        };
        // Opaque white and a fully transparent pixel at weight 0.5 each leave an alpha of 127.5:
        // the colour stays 255 and alpha rounds to 128.
        return {byte(sums[0] / sums[3]), byte(sums[1] / sums[3]), byte(sums[2] / sums[3]), byte(sums[3])};
    }
};

/// The source pixels along one axis that make up a target pixel, under a triangle filter.
struct Taps {
    std::size_t first = 0;
    std::vector<float> weights;
};

// Going from 8 pixels to 4, target 1 has radius 2 and centre 3. It takes sources 1 to 4 with
// weights 0.25, 0.75, 0.75, 0.25, which become 0.125, 0.375, 0.375, 0.125.
Taps taps_for(std::uint32_t target, std::uint32_t target_length, std::uint32_t source_length) {
    const double radius = static_cast<double>(source_length) / target_length;
    const double centre = (target + 0.5) * radius;
    Taps taps{.first = static_cast<std::size_t>(std::max(0.0, centre - radius))};
    const auto end =
        std::min<std::size_t>(source_length, static_cast<std::size_t>(std::ceil(centre + radius)));
    double total = 0;
    for (std::size_t source = taps.first; source < end; ++source) {
        const double distance = std::abs(static_cast<double>(source) + 0.5 - centre);
        total += taps.weights.emplace_back(static_cast<float>(std::max(0.0, 1 - distance / radius)));
    }
    // At the borders part of the triangle is cut off; dividing by the total keeps the brightness
    // there.
    for (float& weight : taps.weights) weight /= static_cast<float>(total);
    return taps;
}

}  // namespace

Image shrink_to_fit(Image image, std::uint32_t max_side) {
    const std::uint32_t longest = std::max(image.width, image.height);
    if (longest <= max_side) return image;
    const auto scaled = [&](std::uint32_t side) {
        // A thin side must not vanish: 4000 by 10 with a `max_side` of 100 would round to a height
        // of 0.
        return std::max(
            1U, static_cast<std::uint32_t>(std::round(static_cast<double>(side) * max_side / longest)));
    };
    Image small{scaled(image.width), scaled(image.height)};
    small.rgba.resize(sizeof(Pixel) * small.width * small.height);

    std::vector<Taps> columns;
    // The column weights are the same for every row, so they are worked out once.
    for (std::uint32_t x = 0; x < small.width; ++x) columns.push_back(taps_for(x, small.width, image.width));

    // One target row at a time, so that no second picture of the full size is needed.
    std::vector<Mix> row;
    for (std::uint32_t y = 0; y < small.height; ++y) {
        const Taps rows = taps_for(y, small.height, image.height);
        const std::uint8_t* source = &image.rgba[rows.first * image.width * sizeof(Pixel)];
        row.assign(image.width, {});
        for (const float weight : rows.weights) {
            // The pointer runs on from one source row into the next, so each weight meets its own
            // row.
            for (Mix& mix : row) mix.add(std::exchange(source, source + sizeof(Pixel)), weight);
        }
        for (std::uint32_t x = 0; x < small.width; ++x) {
            Mix mix;
            for (std::size_t at = columns[x].first; const float weight : columns[x].weights)
                mix.add(row[at++], weight);
            put_pixel(small, x, y, mix.pixel());
        }
    }
    return small;
}

}  // namespace brisvane::image
