#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

enum class SortOrder { Forward, Reverse };

// Compares rows by one of their values, in a direction. Two comparators are equal when they sort
// by the same value in the same direction.
template <class Row>
struct KeyPathComparator {
    std::string key;                                    // the value compared ("name", "price")
    std::function<int(const Row&, const Row&)> compare; // <0, 0, >0 for ascending order
    SortOrder order = SortOrder::Forward;

    bool operator==(const KeyPathComparator& other) const {
        return key == other.key && order == other.order;
    }

    int operator()(const Row& a, const Row& b) const {
        int result = compare(a, b);
        return order == SortOrder::Forward ? result : -result;
    }

    KeyPathComparator reversed() const {
        KeyPathComparator flipped = *this;
        flipped.order = order == SortOrder::Forward ? SortOrder::Reverse : SortOrder::Forward;
        return flipped;
    }
};

// `rows` in the order of `comparators`: the first decides, later ones break ties; stable.
template <class Row>
std::vector<Row> sorted(std::vector<Row> rows,
                        const std::vector<KeyPathComparator<Row>>& comparators) {
    std::stable_sort(rows.begin(), rows.end(), [&comparators](const Row& a, const Row& b) {
        for (const auto& comparator : comparators) {
            if (int result = comparator(a, b); result != 0) {
                return result < 0;
            }
        }
        return false;
    });
    return rows;
}

// The sort order after the user taps the header of the column sorted by `column`: that column
// first, reversed if it was already first, otherwise ascending.
template <class Row>
std::vector<KeyPathComparator<Row>>
afterHeaderTap(const std::vector<KeyPathComparator<Row>>& current,
               const KeyPathComparator<Row>& column) {
    std::vector<KeyPathComparator<Row>> next;
    if (!current.empty() && current.front().key == column.key) {
        next = current;
        next.front() = current.front().reversed();
        return next;
    }
    KeyPathComparator<Row> ascending = column;
    ascending.order = SortOrder::Forward;
    next.push_back(std::move(ascending));
    for (const auto& comparator : current) {
        if (comparator.key != column.key) {
            next.push_back(comparator);
        }
    }
    return next;
}

} // namespace platform::ui
