#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "brisvane/term/images.hpp"
#include "brisvane/term/options.hpp"
#include "images/placement.hpp"

namespace brisvane::term {

/// Knows a terminal's pictures by their ids, from arrival to eviction, and keeps them within the limits.
class ImageStore {
public:
    /// The byte budget alone would let tiny pictures pile up by the million.
    static constexpr std::size_t MAX_IMAGES = 4096;

    explicit ImageStore(ImageLimits limits) : limits_(limits) {}

    [[nodiscard]] const ImageLimits& limits() const { return limits_; }
    void set_limits(ImageLimits limits);

    /// A new picture, which lives as long as the result is held, and whose file waits to be decoded.
    std::shared_ptr<const Placement> add(ImageExtent extent, Bytes file);
    std::vector<ImageRequest> take_requests();
    [[nodiscard]] bool is_wanted(ImageId id) const;
    void store(DecodedImage decoded);

private:
    void prune_unreferenced_images();
    void evict_oldest();
    void enforce_budget();

    ImageLimits limits_;
    std::map<ImageId, std::weak_ptr<Placement>> placements_;
    std::deque<ImageRequest> requests_;
    std::uint64_t request_bytes_ = 0;
};

}  // namespace brisvane::term
