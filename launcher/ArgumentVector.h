#pragma once

#include <string>
#include <vector>

namespace ketrix {

// A C argument vector (count, entries, final null entry) over strings it owns.
class ArgumentVector {
public:
    explicit ArgumentVector(std::vector<std::string> entries);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int count() const { return static_cast<int>(entries_.size()); }
    char** data() { return pointers_.data(); }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

} // namespace ketrix
