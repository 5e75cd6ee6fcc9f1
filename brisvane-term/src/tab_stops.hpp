#pragma once

#include <vector>

namespace brisvane::term {

/// One flag for each column. At first every eighth is a stop.
class TabStops {
public:
    explicit TabStops(int columns) { resize(columns); }

    /// Columns that are new get the usual stops.
    void resize(int columns) {
        for (int column = size(); column < columns; ++column) stops_.push_back(column % 8 == 0);
        stops_.resize(columns);
    }

    void set(int column, bool stop) { stops_[column] = stop; }
    void clear_all() { stops_.assign(stops_.size(), false); }

    /// The column `count` stops to the right, or to the left if negative. The edges stop every move.
    [[nodiscard]] int from(int column, int count) const {
        while (count > 0 && column < size() - 1) count -= stops_[++column] ? 1 : 0;
        while (count < 0 && column > 0) count += stops_[--column] ? 1 : 0;
        return column;
    }

private:
    [[nodiscard]] int size() const { return static_cast<int>(stops_.size()); }

    std::vector<bool> stops_;
};

}  // namespace brisvane::term
