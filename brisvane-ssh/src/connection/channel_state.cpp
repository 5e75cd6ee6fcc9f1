/*
 * Stores received bytes in chunks and hands them out in order, either copied into a buffer or a
 * chunk at a time. Emptied chunks go to the caller's spare list, from which `push` takes them
 * again.
 */
#include "connection/channel_state.hpp"

#include <algorithm>

namespace brisvane::ssh {

namespace {

constexpr std::size_t MAX_CHUNK_BYTES = 64U << 10;
/// A chunk below this size takes the next packet too.
constexpr std::size_t SMALL_CHUNK_BYTES = 16U << 10;
constexpr std::size_t MAX_SPARE_CHUNKS = 16;

Bytes take_spare(SpareChunks& spares) {
    if (spares.empty()) return {};
    Bytes chunk = std::move(spares.back());
    spares.pop_back();
    chunk.clear();
    return chunk;
}

void keep_spare(SpareChunks& spares, Bytes chunk) {
    // A chunk without memory is not worth keeping, and a full list lets the chunk be freed.
    if (spares.size() < MAX_SPARE_CHUNKS && chunk.capacity() > 0) spares.push_back(std::move(chunk));
}

}  // namespace

void Inbox::push(ByteView data, SpareChunks& spares) {
    size_ += data.size();
    while (!data.empty()) {
        if (chunks_.empty() || chunks_.back().size() >= SMALL_CHUNK_BYTES)
            chunks_.push_back(take_spare(spares));
        // 70 KiB pushed into an empty inbox fill one chunk of 64 KiB and put 6 KiB into a second.
        // That one is below 16 KiB, so the next packet joins it.
        const std::size_t count = std::min(data.size(), MAX_CHUNK_BYTES - chunks_.back().size());
        append(chunks_.back(), data.first(count));
        data = data.subspan(count);
    }
}

std::size_t Inbox::read(MutableByteView buffer, SpareChunks& spares) {
    std::size_t filled = 0;
    while (!chunks_.empty() && filled < buffer.size()) {
        const ByteView unread = ByteView(chunks_.front()).subspan(offset_);
        const std::size_t count = std::min(unread.size(), buffer.size() - filled);
        std::copy_n(unread.data(), count, buffer.data() + filled);
        filled += count;
        offset_ += count;
        if (count == unread.size()) {
            keep_spare(spares, std::move(chunks_.front()));
            chunks_.pop_front();
            offset_ = 0;
        }
    }
    size_ -= filled;
    return filled;
}

void Inbox::pop_chunk(Bytes& chunk, SpareChunks& spares) {
    keep_spare(spares, std::exchange(chunk, std::move(chunks_.front())));
    chunks_.pop_front();
    // Drops what `read` already took from this chunk. `size_` counts unread bytes only, so it
    // shrinks by what remains.
    chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(std::exchange(offset_, 0)));
    size_ -= chunk.size();
}

}  // namespace brisvane::ssh
