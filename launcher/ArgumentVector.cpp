/*
 * Builds pointers_ over the strings in entries_, which must not change or move afterwards.
 */
#include "launcher/ArgumentVector.h"

namespace ketrix {

ArgumentVector::ArgumentVector(std::vector<std::string> entries) : entries_(std::move(entries)) {
    for (auto& entry : entries_) {
        pointers_.push_back(entry.data());
    }
    pointers_.push_back(nullptr);
}

} // namespace ketrix
