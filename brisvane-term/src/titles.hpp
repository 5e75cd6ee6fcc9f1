#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "output_queue.hpp"

namespace brisvane::term {

/// The title, and those that full-screen programs have put aside while they run. Changes become effects.
class Titles {
public:
    static constexpr std::size_t MAX_CHARACTERS = 256;
    static constexpr std::size_t MAX_SAVED = 10;

    void set(std::string_view text, OutputQueue& output);
    void save();
    void restore(OutputQueue& output);
    void reset(OutputQueue& output);

private:
    std::string current_;
    std::deque<std::string> saved_;
};

}  // namespace brisvane::term
