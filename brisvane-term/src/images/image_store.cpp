/*
 * Hands out a placement for each new picture, queues its file for decoding and later puts the
 * decoded pixels into the placement that waits for them. Placements are held weakly here, so one
 * lives only as long as somebody keeps what `add` returned. Ids rise from picture to picture,
 * which makes the map's first entry the oldest, and eviction relies on that.
 */
#include "images/image_store.hpp"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace brisvane::term {
namespace {

// One counter serves every store in the process, so two terminals never share an id.
ImageId next_image_id() {
    static std::atomic<std::uint64_t> last = 0;
    return ImageId{++last};
}

std::uint64_t pixel_bytes(const std::weak_ptr<Placement>& weak) {
    const auto placement = weak.lock();
    return placement && placement->image ? placement->image->pixels.size() : 0;
}

}  // namespace

void ImageStore::set_limits(ImageLimits limits) {
    limits_ = limits;
    enforce_budget();
}

std::shared_ptr<const Placement> ImageStore::add(ImageExtent extent, Bytes file) {
    if (placements_.size() == MAX_IMAGES) prune_unreferenced_images();
    if (placements_.size() == MAX_IMAGES) evict_oldest();
    const ImageId id = next_image_id();
    auto placement = std::make_shared<Placement>(Placement{extent});
    placements_.emplace(id, placement);

    // A whole recording can be fed before any request is taken.
    request_bytes_ += file.size();
    // The move comes after the size is counted, as it takes the bytes out of `file`.
    requests_.push_back({id, std::move(file), limits_.max_pixels});
    // The newest request stays even if it alone exceeds the budget. A dropped one leaves its
    // placement without an image.
    while (requests_.size() > MAX_IMAGES ||
           (requests_.size() > 1 && request_bytes_ > limits_.max_session_bytes)) {
        request_bytes_ -= requests_.front().payload.size();
        requests_.pop_front();
    }
    return placement;
}

std::vector<ImageRequest> ImageStore::take_requests() {
    std::vector<ImageRequest> taken(std::move_iterator(requests_.begin()),
                                    std::move_iterator(requests_.end()));
    requests_.clear();
    request_bytes_ = 0;
    return taken;
}

bool ImageStore::is_wanted(ImageId id) const {
    const auto found = placements_.find(id);
    return found != placements_.end() && !found->second.expired();
}

void ImageStore::store(DecodedImage decoded) {
    if (!is_wanted(decoded.id)) return;
    // A picture that the whole budget cannot hold must not push the others out first.
    if (decoded.image && decoded.image->pixels.size() > limits_.max_session_bytes) return;
    placements_.at(decoded.id).lock()->image = std::move(decoded.image);
    enforce_budget();
}

void ImageStore::prune_unreferenced_images() {
    std::erase_if(placements_, [](const auto& entry) { return entry.second.expired(); });
}

void ImageStore::evict_oldest() {
    // Whoever holds the placement keeps its extent and loses the pixels. With the entry gone,
    // `is_wanted` refuses a picture decoded later.
    if (const auto placement = placements_.begin()->second.lock()) placement->image.reset();
    placements_.erase(placements_.begin());
}

void ImageStore::enforce_budget() {
    prune_unreferenced_images();
    std::uint64_t total = 0;
    for (const auto& [id, placement] : placements_) total += pixel_bytes(placement);
    // An empty map means a total of 0, so the loop ends before there is nothing to evict.
    while (total > limits_.max_session_bytes) {
        total -= pixel_bytes(placements_.begin()->second);
        evict_oldest();
    }
}

}  // namespace brisvane::term
